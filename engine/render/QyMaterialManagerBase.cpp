#include "engine/render/QyMaterialManagerBase.h"

#include "engine/render/QyDefMaterialNode.h"

QyMaterialManagerBase* QyMaterialManagerBase::ms_pInstance = nullptr;

QyMaterialManagerBase::QyMaterialManagerBase() {
  SetPriority(QY_MATERIAL_MANAGER_PRIORITY);
  ms_pInstance = this;
}

QyMaterialManagerBase::~QyMaterialManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyNodePtr QyMaterialManagerBase::AllocTempMaterial() {
  return QyNodePtr(new QyDefMaterialNode);
}

#include "engine/render/QyShadowManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefShadowHeader.h"

QyShadowManager* QyShadowManager::ms_pInstance = nullptr;

QyShadowManager::QyShadowManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyShadowManager::~QyShadowManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyShadowManager& QyShadowManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyShadowManager::Get: there is no shadow manager");
  return *ms_pInstance;
}

QY_DEFINE_MANAGER_CLASS(QyShadowManager, QyManagerBase, "QSHM", 36556)

int QyShadowManager::Init() {
  SetName("QyShadowManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefShadowHeader::StaticClassDesc());
  return 1;
}

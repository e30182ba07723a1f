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

QyClassDesc* QyShadowManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyShadowManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyShadowManager* manager = ms_pInstance;
  auto* prototype = new QyShadowManager;
  ms_pInstance = manager;
  StaticClassDesc()->Register("QyShadowManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'H', 'M')}, manager, 36556, 160, prototype);
}

int QyShadowManager::Init() {
  SetName("QyShadowManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefShadowHeader::StaticClassDesc());
  return 1;
}

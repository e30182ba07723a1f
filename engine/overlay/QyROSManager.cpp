#include "engine/overlay/QyROSManager.h"

#include "engine/common/QyFatal.h"

QyROSManager* QyROSManager::ms_pInstance = nullptr;

QyROSManager::QyROSManager() {
  SetPriority(QY_ROS_MANAGER_PRIORITY);
  SetName("QyROS Manager");
  // The prototype of the class registration is made after the static object.
  if (!ms_pInstance) ms_pInstance = this;
}

QyROSManager::~QyROSManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyROSManager& QyROSManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyROSManager::Get: there is no overlay manager");
  return *ms_pInstance;
}

QyClassDesc* QyROSManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyROSManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyManagerBase* manager = ms_pInstance;
  auto* prototype = new QyROSManager;
  if (ms_pInstance == prototype) ms_pInstance = nullptr;
  StaticClassDesc()->Register("QyROSManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'R', 'M')}, manager, 2340, 160, prototype);
}

int QyROSManager::PostInit() {
  GetClasses().Add(StaticClassDesc());
  return 1;
}

float QyROSManager::DrawText2D(std::uint32_t /*colour*/, const QyVector3& /*position*/,
                               std::int32_t /*alignment*/, const char* /*text*/, std::int32_t /*limit*/) {
  return 0.0f;
}

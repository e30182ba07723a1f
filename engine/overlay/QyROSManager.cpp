#include "engine/overlay/QyROSManager.h"

#include "engine/common/QyFatal.h"

QyROSManager* QyROSManager::ms_pInstance = nullptr;

QyROSManager::QyROSManager() {
  SetPriority(QY_ROS_MANAGER_PRIORITY);
  SetName("QyROS Manager");
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyROSManager::~QyROSManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyROSManager& QyROSManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyROSManager::Get: there is no overlay manager");
  return *ms_pInstance;
}

float QyROSManager::DrawText2D(std::uint32_t /*colour*/, const QyVector3& /*position*/,
                               std::int32_t /*alignment*/, const char* /*text*/, std::int32_t /*limit*/) {
  return 0.0f;
}

#include "engine/core/QyClockManager.h"

#include "engine/common/QyFatal.h"
#include "platform/Platform.h"

QyClockManager* QyClockManager::ms_pInstance = nullptr;

QyClockManager::QyClockManager() {
  SetPriority(QY_CLOCK_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyClockManager::~QyClockManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClockManager& QyClockManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyClockManager::Get: there is no clock manager");
  return *ms_pInstance;
}

int QyClockManager::Init() {
  SetName("QyClockManager");
  return 1;
}

float QyClockManager::GetTime() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return 0.0f;
  return static_cast<float>(static_cast<double>(current->clock().NowNanoseconds()) * 1e-9);
}

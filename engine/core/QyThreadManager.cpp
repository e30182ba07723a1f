#include "engine/core/QyThreadManager.h"

#include "engine/common/QyFatal.h"

QyThreadManager* QyThreadManager::ms_pInstance = nullptr;

QyThreadManager::QyThreadManager() {
  SetPriority(QY_THREAD_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyThreadManager::~QyThreadManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyThreadManager& QyThreadManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyThreadManager::Get: there is no thread manager");
  return *ms_pInstance;
}

int QyThreadManager::Init() {
  SetName("QyThreadManager");
  m_uiSingleProcessor = 1;
  return 1;
}

#include "engine/render/QyShadowManager.h"

#include "engine/common/QyFatal.h"

QyShadowManager* QyShadowManager::ms_pInstance = nullptr;

QyShadowManager::QyShadowManager() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyShadowManager::~QyShadowManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyShadowManager& QyShadowManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyShadowManager::Get: there is no shadow manager");
  return *ms_pInstance;
}

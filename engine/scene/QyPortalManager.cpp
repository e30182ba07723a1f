#include "engine/scene/QyPortalManager.h"

#include "engine/core/QyClassDesc.h"

QyPortalManager* QyPortalManager::ms_pInstance = nullptr;

QyPortalManager::QyPortalManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyPortalManager::~QyPortalManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPortalManager::Init() {
  SetName("QyPortalManager");
  return 1;
}

#include "engine/scene/QyPortalManager.h"

QyPortalManager* QyPortalManager::ms_pInstance = nullptr;

QyPortalManager::QyPortalManager() {
  SetName("QyPortalManager");
  ms_pInstance = this;
}

QyPortalManager::~QyPortalManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

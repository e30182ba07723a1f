#include "engine/scene/QyAnimationManager.h"

QyAnimationManager* QyAnimationManager::ms_pInstance = nullptr;

QyAnimationManager::QyAnimationManager() {
  ms_pInstance = this;
}

QyAnimationManager::~QyAnimationManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

#include "engine/scene/QyAnimationManager.h"

QyAnimationManager* QyAnimationManager::ms_pInstance = nullptr;

QyAnimationManager::QyAnimationManager() {
  ms_pInstance = this;
  QyAnimatorLinks::ms_pCurrent = this;
}

QyAnimationManager::~QyAnimationManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QyAnimatorLinks::ms_pCurrent = nullptr;
  }
}

#include "engine/scene/QyLightManager.h"

QyLightManager* QyLightManager::ms_pInstance = nullptr;

QyLightManager::QyLightManager() {
  ms_pInstance = this;
}

QyLightManager::~QyLightManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

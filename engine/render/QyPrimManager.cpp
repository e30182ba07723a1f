#include "engine/render/QyPrimManager.h"

#include "engine/core/QyClassDesc.h"

QyPrimManager* QyPrimManager::ms_pInstance = nullptr;

QyPrimManager::QyPrimManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyPrimManager::~QyPrimManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPrimManager::Init() {
  SetName("QyPrimManager");
  return 1;
}

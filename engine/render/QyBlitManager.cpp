#include "engine/render/QyBlitManager.h"

#include "engine/core/QyClassDesc.h"

QyBlitManager* QyBlitManager::ms_pInstance = nullptr;

QyBlitManager::QyBlitManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyBlitManager::~QyBlitManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyBlitManager::Init() {
  SetName("QyBlitManager");
  return 1;
}

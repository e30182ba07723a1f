#include "engine/scene/QyCameraManager.h"

#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetName("QyCameraManager");
  ms_pInstance = this;
}

QyCameraManager::~QyCameraManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QyCameraManager::SetActiveCamera(QySgCameraNode* camera) {
  if (camera && IsDebugCameraOn() && (camera->GetBaseFlags() & QY_CAMERA_KEEP_WHEN_DEBUGGING) == 0 && m_ptrDebug) {
    m_ptrActive = m_ptrDebug;
    return;
  }
  m_ptrActive.Reset(camera);
}

void QyCameraManager::SetDebugCamera(QySgCameraNode* camera) {
  m_ptrDebug.Reset(camera);
}

void QyCameraManager::SetCurrentCamera(QySgCameraNode* camera) {
  m_ptrCurrent.Reset(camera);
}

void QyCameraManager::Shutdown() {
  m_ptrActive.Release();
  m_ptrCurrent.Release();
  m_ptrDebug.Release();
  QyManagerBase::Shutdown();
}

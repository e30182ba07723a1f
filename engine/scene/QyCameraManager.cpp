#include "engine/scene/QyCameraManager.h"

#include "engine/common/QyFatal.h"
#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetPriority(QY_CAMERA_MANAGER_PRIORITY);
  SetName("QyCameraManager");
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyCameraManager::~QyCameraManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QySgCameraNode* QyCameraManager::GetActiveCamera() const {
  return static_cast<QySgCameraNode*>(m_pActiveCamera.Get());
}

void QyCameraManager::SetActiveCamera(QySgCameraNode* camera) {
  if (camera && IsDebugCameraOn() && m_pDebugCamera &&
      (camera->GetBaseFlags() & QY_CAMERA_KEEP_WHEN_DEBUGGING) == 0) {
    m_pActiveCamera = m_pDebugCamera;
    return;
  }
  m_pActiveCamera.Reset(camera);
}

void QyCameraManager::SetDebugCamera(QySgCameraNode* camera) {
  m_pDebugCamera.Reset(camera);
}

void QyCameraManager::SetCurrentCamera(QySgCameraNode* camera) {
  m_pCurrentCamera.Reset(camera);
}

void QyCameraManager::Shutdown() {
  m_pActiveCamera.Release();
  m_pCurrentCamera.Release();
  m_pDebugCamera.Release();
  QyManagerBase::Shutdown();
}

#include "engine/scene/QyCameraManager.h"

#include "engine/common/QyFatal.h"
#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetPriority(QY_CAMERA_MANAGER_PRIORITY);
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
  m_pActiveCamera.Reset(camera);
}

void QyCameraManager::SetDebugCamera(QySgCameraNode* camera) {
  m_pDebugCamera.Reset(camera);
}

#include "engine/scene/QyCameraManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefCameraHeader.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QySgCameraHeader.h"
#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetPriority(QY_CAMERA_MANAGER_PRIORITY);
  SetName("QyCameraManager");
  if (!ms_pInstance) ms_pInstance = this;
}

QyCameraManager::~QyCameraManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyCameraManager, QyManagerBase, "QCAM", 180)

int QyCameraManager::Init() {
  SetName("QyCameraManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QySgCameraHeader::StaticClassDesc());
  classes.Add(QySgCameraNode::StaticClassDesc());
  classes.Add(QyDefCameraHeader::StaticClassDesc());
  classes.Add(QyDefCameraNode::StaticClassDesc());
  return 1;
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

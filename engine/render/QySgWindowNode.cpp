#include "engine/render/QySgWindowNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

QySgWindowNode::QySgWindowNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgWindowNode, QySgNode, "QWIN", 1644, QyWindowManager::Find())

void QySgWindowNode::Update() {
  QyCameraManager* cameras = QyCameraManager::Find();
  QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return;
  if (GetCameraAspectMode() == 1) {
    const QyWindowManager* windows = QyWindowManager::Find();
    const float targetWidth = windows ? static_cast<float>(windows->GetRenderTargetWidth()) : 0.0f;
    const float targetHeight = windows ? static_cast<float>(windows->GetRenderTargetHeight()) : 0.0f;
    if (m_fWidth > 0.0f && m_fHeight > 0.0f && targetWidth > 0.0f && targetHeight > 0.0f) {
      const float aspect = (m_fHeight / m_fWidth) * (targetHeight / targetWidth);
      // Only a change marks the projection for rebuilding.
      if (aspect != camera->GetAspectRatio()) camera->SetAspectRatio(aspect);
    }
  }
  camera->Update();
  if (!camera->GetParent()) camera->UpdateWorldMatrix();
}

#include "engine/render/QySgWindowBaseNode.h"

#include "engine/scene/QySgCameraNode.h"

void QySgWindowBaseNode::AddSceneRoot(QySgNode* root) {
  if (root) m_aSceneRoots.Add(static_cast<QyNodeBase*>(root));
}

QySgCameraNode* QySgWindowBaseNode::GetCamera() const {
  return static_cast<QySgCameraNode*>(m_pCamera.Get());
}

void QySgWindowBaseNode::SetCamera(QySgCameraNode* camera) {
  m_pCamera.Reset(camera);
}

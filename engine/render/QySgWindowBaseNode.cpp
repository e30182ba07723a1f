#include "engine/render/QySgWindowBaseNode.h"

#include <vector>

#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"

void QySgWindowBaseNode::AddSceneRoot(QySgNode* root) {
  if (root) m_aSceneRoots.Add(static_cast<QyNodeBase*>(root));
}

void QySgWindowBaseNode::RemoveSceneRoot(QySgNode* root) {
  if (!root) return;
  bool found = false;
  for (std::uint32_t i = 0; i < m_aSceneRoots.GetCount(); ++i)
    found = found || m_aSceneRoots[i].Get() == root;
  if (!found) return;
  // The others keep their order.
  std::vector<QyNodePtr> kept;
  for (std::uint32_t i = 0; i < m_aSceneRoots.GetCount(); ++i) {
    if (m_aSceneRoots[i].Get() != root) kept.push_back(m_aSceneRoots[i]);
  }
  m_aSceneRoots.Clear();
  for (const QyNodePtr& node : kept) m_aSceneRoots.Add(node.Get());
}

QySgCameraNode* QySgWindowBaseNode::GetVisibilityCamera() const {
  return static_cast<QySgCameraNode*>(m_pVisibilityCamera.Get());
}

void QySgWindowBaseNode::SetVisibilityCamera(QySgCameraNode* camera) {
  m_pVisibilityCamera.Reset(camera);
}

QySgCameraNode* QySgWindowBaseNode::GetCamera() const {
  return static_cast<QySgCameraNode*>(m_pCamera.Get());
}

void QySgWindowBaseNode::SetCamera(QySgCameraNode* camera) {
  m_pCamera.Reset(camera);
}

bool QySgWindowBaseNode::ScreenToWorldRay(float x, float y, QyVector3& origin, QyVector3& direction) const {
  const QySgCameraNode* camera = GetCamera();
  if (!camera) return false;
  float width = 1000.0f;
  float height = 1000.0f;
  if (const QyWindowManager* manager = QyWindowManager::Find()) {
    width = manager->GetVirtualScreenWidth();
    height = manager->GetVirtualScreenHeight();
  }
  // The point in -1..1 across the screen, y upwards.
  const float nx = width > 0.0f ? 2.0f * x / width - 1.0f : 0.0f;
  const float ny = height > 0.0f ? 1.0f - 2.0f * y / height : 0.0f;
  const float tanY = camera->GetTanHalfFovY();
  const float tanX = tanY * camera->GetAspectRatio();
  const QyMatrix44& world = camera->GetWorldMatrix();
  const QyVector3 right(world.m[0][0], world.m[0][1], world.m[0][2]);
  const QyVector3 up(world.m[1][0], world.m[1][1], world.m[1][2]);
  const QyVector3 at(world.m[2][0], world.m[2][1], world.m[2][2]);
  direction = at + QyVector3::Scale(nx * tanX, right) + QyVector3::Scale(ny * tanY, up);
  direction.Normalise();
  origin = QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
  return true;
}

#include "engine/physics/QySgRigidBodyNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QySgRigidBodyNode::QySgRigidBodyNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRigidBodyNode, QySgTransformNode, "QRBI", 988, QyPhysicsManager::Find())

void QySgRigidBodyNode::SetFollowNode(QyNodeBase* node) {
  if (node == this) {
    m_ptrFollowNode.Release();
    m_bFollowsItself = true;
  } else {
    m_bFollowsItself = false;
    m_ptrFollowNode.Reset(node);
  }
  auto* followed = dynamic_cast<QySgNode*>(node);
  if (!followed) return;
  const QyMatrix44& world = followed->GetWorldMatrix();
  if (QyMatrix44* local = GetLocalMatrixForWrite()) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 3; ++column) local->m[row][column] = world.m[row][column];
    }
    local->m[0][3] = 0.0f;
    local->m[1][3] = 0.0f;
    local->m[2][3] = 0.0f;
    local->m[3][3] = 1.0f;
  }
}

void QySgRigidBodyNode::ResetMotion() {
  const QyMatrix44& world = GetWorldMatrix();
  PlaceAt(QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]));
}

int QySgRigidBodyNode::Detach() {
  const QyNodePtr keep(this);
  m_bFollowsItself = false;
  m_ptrFollowNode.Release();
  m_ptrFollowAnimator.Release();
  return QySgTransformNode::Detach();
}

void QySgRigidBodyNode::OnRelease() {
  m_bFollowsItself = false;
  m_ptrFollowNode.Release();
  m_ptrFollowAnimator.Release();
  QySgTransformNode::OnRelease();
}

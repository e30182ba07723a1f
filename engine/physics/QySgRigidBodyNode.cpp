/*
 * Holds a collision shape at the body's pose and keeps the scene node the body stands for in step
 * with it. Setup stores pose, mass and shape and ends in ResetMotion, which pushes position and
 * rotation out to the shape and the attached node; no step here advances a movement. Following is
 * separate: SetFollowNode copies the other node's world matrix into the body's local matrix once,
 * at the call. OnRelease takes the body off the physics manager before it gives up its references.
 */
#include "engine/physics/QySgRigidBodyNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDefNode.h"
#include "engine/physics/QyCollObject_Base.h"
#include "engine/physics/QyPhysicsManager.h"

namespace {

// The rotation of the three angles: about x, then y, then z.
QyMatrix44 Rotation(const QyVector3& angles) {
  QyMatrix44 x, y, z;
  x.SetRotationAxisAngle(QyVector3::UnitX, angles.x);
  y.SetRotationAxisAngle(QyVector3::UnitY, angles.y);
  z.SetRotationAxisAngle(QyVector3::UnitZ, angles.z);
  return QyMatrix44::Multiply(QyMatrix44::Multiply(x, y), z);
}

}  // namespace

QySgRigidBodyNode::QySgRigidBodyNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRigidBodyNode::~QySgRigidBodyNode() {
  m_ptrShape.Release();
  m_ptrAttached.Release();
}

QY_DEFINE_CLASS(QySgRigidBodyNode, QySgTransformNode, "QRBI", 988, QyPhysicsManager::Find())

QyCollObject_Base* QySgRigidBodyNode::GetShape() const {
  return static_cast<QyCollObject_Base*>(m_ptrShape.Get());
}

void QySgRigidBodyNode::Setup(const QyVector3& position, const QyVector3& angles, QyCollObject_Base* shape,
                              float mass, float /*coefficientA*/, float /*coefficientB*/) {
  m_vInitialPosition = position;
  m_vPosition = position;
  m_vAngles = angles;
  // A mass of -5 is stored as 0.
  m_fMass = mass < 0.0f ? 0.0f : mass;
  m_ptrShape.Reset(shape);
  // Has to come last: it reads the initial position, angles and shape stored above.
  ResetMotion();
}

void QySgRigidBodyNode::ResetMotion() {
  m_vPosition = m_vInitialPosition;
  const QyMatrix44 rotation = Rotation(m_vAngles);
  if (QyCollObject_Base* shape = GetShape()) shape->SetPosition(m_vPosition, rotation);
  if (auto* attached = dynamic_cast<QySgTransformNode*>(m_ptrAttached.Get())) {
    QyMatrix44* local = attached->GetLocalMatrixForWrite();
    *local = rotation;
    // Translation lives in row 3. It is written after the rotation, whose assignment replaces the
    // whole matrix.
    local->m[3][0] = m_vPosition.x;
    local->m[3][1] = m_vPosition.y;
    local->m[3][2] = m_vPosition.z;
  }
}

void QySgRigidBodyNode::SetFollowNode(QyNodeBase* node) {
  // Each branch clears the other's state, so flag and reference are not set together. A null node
  // takes the second branch: the old reference goes and the matrix stays as it was.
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
    // The last column is set to 0, 0, 0, 1 instead of being copied, which keeps the matrix affine.
    local->m[0][3] = 0.0f;
    local->m[1][3] = 0.0f;
    local->m[2][3] = 0.0f;
    local->m[3][3] = 1.0f;
  }
}

void QySgRigidBodyNode::ReleaseFollowReferences() {
  m_bFollowsItself = false;
  m_ptrFollowNode.Release();
  m_ptrFollowAnimator.Release();
}

int QySgRigidBodyNode::Detach() {
  // Keeps the object alive while the steps below drop references to it; this is the one subtracted
  // from Destroy's count.
  const QyNodePtr keep(this);
  ReleaseFollowReferences();
  m_ptrAttached.Release();
  if (QyDefNode* definition = GetDefinition()) definition->RemoveInstance(this);
  const int remaining = Destroy(1) - 1;
  int last = remaining;
  if (remaining > 0) {
    if (QyManagerBase* manager = GetManager()) last = manager->RemoveSgNode(this);
  }
  return last == 0 ? 1 : 0;
}

void QySgRigidBodyNode::OnRelease() {
  if (QyPhysicsManager* physics = QyPhysicsManager::Find()) physics->RemoveRigidBody(this);
  m_ptrShape.Release();
  m_ptrAttached.Release();
  ReleaseFollowReferences();
  QySgTransformNode::OnRelease();
}

void QySgRigidBodyNode::DebugRender() {
  QyCollObject_Base* shape = GetShape();
  if (!shape) return;
  // The shape draws in the body's space.
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (debug) debug->SetWorldMatrix(GetWorldMatrix());
  // A shape knows its body only while a query tests it; a sphere draws at its
  // owner's matrix, so the body names itself for the drawing.
  QySgRigidBodyNode* owner = shape->GetOwnerBody();
  shape->SetOwnerBody(this);
  shape->DebugRender();
  // Puts back the previous owner, not null, so drawing in the middle of a query does not disturb
  // it.
  shape->SetOwnerBody(owner);
  if (debug) {
    debug->SetWorldMatrix(QyMatrix44());
    debug->ClearWorldMatrixSet();
  }
}

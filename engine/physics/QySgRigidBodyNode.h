#pragma once
// The runtime rigid body node.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyCollObject_Base;

/// Selection flags of a body (`QySgRigidBodyNode::GetBodyFlags`), which
/// query masks test.
enum : std::uint32_t {
  QY_BODY_MOVABLE = 0x10000,
  QY_BODY_COLLIDABLE = 0x20000,
  QY_BODY_INTERACTABLE = 0x40000,
  QY_BODY_ENABLED = 0x80000,
  QY_BODY_LOGIC = 0x100000,
  /// The group of a new body: movable, collidable, interactable, enabled.
  QY_BODY_DEFAULT_GROUP = 0xF0000,
};

/// A scene node that carries one collision shape into the physics manager's
/// queries: its world matrix is the space the shape is tested in, its flags
/// are what query masks select by, and its attached node is the scene node
/// it stands for. Bodies never move by themselves. Main thread only.
class QySgRigidBodyNode : public QySgTransformNode {
 public:
  /// Flags 0xF0000, no attached node, no shape, positions and angles zero,
  /// mass 0.
  QySgRigidBodyNode();
  /// Releases the shape and the attached node.
  ~QySgRigidBodyNode() override;

  QY_DECLARE_CLASS(QySgRigidBodyNode);

  /// Stores the position (initial and current), the angles (radians about
  /// x, y, z) and the mass (negative: 0); takes the shape and releases the
  /// previous one; then `ResetMotion`. The two coefficients are not used.
  void Setup(const QyVector3& position, const QyVector3& angles, QyCollObject_Base* shape, float mass,
             float coefficientA, float coefficientB);
  /// The position becomes the initial position and the shape is placed
  /// there; an attached node's local matrix takes the body's pose (the
  /// angles' rotation with the position as translation).
  void ResetMotion();

  /// Drops the attached node and the follow references, leaves the definition's instance list, tears
  /// the subtree down and, when that leaves the body alive, its manager
  /// unlinks it (the physics manager's list included). 1 when no reference
  /// remained, else 0.
  int Detach() override;
  /// Leaves the physics manager's bodies, releases the shape, the attached
  /// node and the follow references, then the transform node's release.
  void OnRelease() override;
  /// The shape's debug drawing in the body's space: the debug drawing's
  /// world matrix is the body's while the shape draws, and the identity
  /// (not set) after it. Nothing without a shape.
  void DebugRender() override;

  std::uint32_t GetBodyFlags() const { return m_uiBodyFlags; }
  void SetBodyFlags(std::uint32_t flags) { m_uiBodyFlags = flags; }
  QyCollObject_Base* GetShape() const;
  QyNodeBase* GetAttachedNode() const { return m_ptrAttached.Get(); }
  void SetAttachedNode(QyNodeBase* node) { m_ptrAttached.Reset(node); }
  float GetMass() const { return m_fMass; }
  const QyVector3& GetAngles() const { return m_vAngles; }

  /// The body's current and initial positions.
  const QyVector3& GetPosition() const { return m_vPosition; }
  const QyVector3& GetInitialPosition() const { return m_vInitialPosition; }
  /// Puts the body at `position` with no movement: both vectors take it.
  void PlaceAt(const QyVector3& position) {
    m_vPosition = position;
    m_vInitialPosition = position;
  }

  // --- Following a node --------------------------------------------------------------------

  /// Follows `node` (none: nothing): keeps a reference to it, releasing the
  /// previous one, and copies its current transform (rotation rows and
  /// translation of its world matrix) into the body's matrix. A body made to
  /// follow itself takes no reference to itself, so that it can be freed.
  void SetFollowNode(QyNodeBase* node);
  /// The followed node, or null.
  QyNodeBase* GetFollowNode() const {
    return m_bFollowsItself ? const_cast<QySgRigidBodyNode*>(this) : m_ptrFollowNode.Get();
  }
  /// The animator whose bone the body follows, and the bone (-1: none).
  QyNodeBase* GetFollowAnimator() const { return m_ptrFollowAnimator.Get(); }
  void SetFollowAnimator(QyNodeBase* animator) { m_ptrFollowAnimator.Reset(animator); }
  std::int32_t GetFollowBone() const { return m_iFollowBone; }
  void SetFollowBone(std::int32_t bone) { m_iFollowBone = bone; }
  /// The matrix between the followed node (or bone) and the body.
  const QyMatrix44& GetOffsetMatrix() const { return m_OffsetMatrix; }
  void SetOffsetMatrix(const QyMatrix44& offset) { m_OffsetMatrix = offset; }
  /// The value its creator stores with the body (its collision group bits).
  std::uint32_t GetUserValue() const { return m_uiUserValue; }
  void SetUserValue(std::uint32_t value) { m_uiUserValue = value; }

 private:
  void ReleaseFollowReferences();

  std::uint32_t m_uiBodyFlags = QY_BODY_DEFAULT_GROUP;
  QyNodePtr m_ptrAttached;
  QyVector3 m_vInitialPosition;
  QyVector3 m_vAngles;
  float m_fMass = 0.0f;
  QyNodePtr m_ptrShape;
  QyVector3 m_vPosition;
  QyNodePtr m_ptrFollowNode;
  bool m_bFollowsItself = false;
  QyNodePtr m_ptrFollowAnimator;
  std::int32_t m_iFollowBone = -1;
  QyMatrix44 m_OffsetMatrix;
  std::uint32_t m_uiUserValue = 0;
};

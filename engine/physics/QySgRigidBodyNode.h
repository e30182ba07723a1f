#pragma once
// The runtime rigid body node.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

/// The runtime rigid body node.
///
/// So far it carries its class registration and its two position vectors;
/// its other fields and behaviour come with the physics. Main thread only.
class QySgRigidBodyNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRigidBodyNode();

  QY_DECLARE_CLASS(QySgRigidBodyNode);

  /// The body's current and previous positions.
  const QyVector3& GetPosition() const { return m_vPosition; }
  const QyVector3& GetPreviousPosition() const { return m_vPreviousPosition; }
  /// Puts the body at `position` with no movement: both vectors take it.
  void PlaceAt(const QyVector3& position) {
    m_vPosition = position;
    m_vPreviousPosition = position;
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
  /// The sphere's radius and the value its creator stores with it.
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }
  std::uint32_t GetUserValue() const { return m_uiUserValue; }
  void SetUserValue(std::uint32_t value) { m_uiUserValue = value; }
  /// Restarts the body at its current transform, without movement.
  void ResetMotion();

  /// Drops the follow references, then detaches as every node does.
  int Detach() override;
  /// Drops the follow references.
  void OnRelease() override;

 private:
  QyVector3 m_vPosition;
  QyVector3 m_vPreviousPosition;
  QyNodePtr m_ptrFollowNode;
  bool m_bFollowsItself = false;
  QyNodePtr m_ptrFollowAnimator;
  std::int32_t m_iFollowBone = -1;
  QyMatrix44 m_OffsetMatrix;
  float m_fRadius = 0.0f;
  std::uint32_t m_uiUserValue = 0;
};

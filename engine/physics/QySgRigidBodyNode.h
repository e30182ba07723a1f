#pragma once
// The runtime rigid body node.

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

 private:
  QyVector3 m_vPosition;
  QyVector3 m_vPreviousPosition;
};

#pragma once
// The runtime rigid body node.

#include "engine/core/QySgTransformNode.h"

/// The runtime rigid body node; class tag "QRBI", owned by the physics manager.
///
/// So far it carries its class registration and its two position vectors;
/// its other fields and behaviour come with the physics. Main thread only.
class QySgRigidBodyNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRigidBodyNode();

  /// A new, constructed `QySgRigidBodyNode`.
  QySgRigidBodyNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRBI", instance size 988, parent
  /// `QySgTransformNode`, manager the physics manager) with a new prototype.
  static void RegisterClass();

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

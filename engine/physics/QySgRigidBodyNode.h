#pragma once
// The runtime rigid body node.

#include "engine/core/QySgTransformNode.h"

/// The runtime rigid body node; class tag "QRBI", owned by the physics manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the physics. Main thread only.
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
};

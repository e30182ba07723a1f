#pragma once
// The definition of a collision.

#include "engine/core/QyDefNode.h"

/// The definition of a collision; class tag "QCDN", owned by the physics manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the physics. Main thread only.
class QyDefCollisionNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefCollisionNode();

  /// A new, constructed `QyDefCollisionNode`.
  QyDefCollisionNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCDN", instance size 192, parent
  /// `QyDefNode`, manager the physics manager) with a new prototype.
  static void RegisterClass();
};

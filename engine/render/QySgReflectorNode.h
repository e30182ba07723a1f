#pragma once
// The runtime reflector node.

#include "engine/scene/QySgEntityNode.h"

/// The runtime reflector node; class tag "QRIN", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QySgReflectorNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgReflectorNode();

  /// A new, constructed `QySgReflectorNode`.
  QySgReflectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRIN", instance size 1924, parent
  /// `QySgEntityNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime controller node.

#include "engine/core/QySgNode.h"

/// The runtime controller node; class tag "QGCI", owned by the gadget manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgControllerNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgControllerNode();

  /// A new, constructed `QySgControllerNode`.
  QySgControllerNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QGCI", instance size 204, parent
  /// `QySgNode`, manager the gadget manager) with a new prototype.
  static void RegisterClass();
};

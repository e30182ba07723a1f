#pragma once
// The runtime locator node.

#include "engine/core/QySgTransformNode.h"

/// The runtime locator node; class tag "QOIN", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgLocatorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLocatorNode();

  /// A new, constructed `QySgLocatorNode`.
  QySgLocatorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QOIN", instance size 516, parent
  /// `QySgTransformNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime light node.

#include "engine/core/QySgTransformNode.h"

/// The runtime light node; class tag "QSLN", owned by the light manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgLightNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLightNode();

  /// A new, constructed `QySgLightNode`.
  QySgLightNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QSLN", instance size 548, parent
  /// `QySgTransformNode`, manager the light manager) with a new prototype.
  static void RegisterClass();
};

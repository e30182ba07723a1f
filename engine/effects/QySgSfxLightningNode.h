#pragma once
// The runtime lightning effect node.

#include "engine/core/QySgTransformNode.h"

/// The runtime lightning effect node; class tag "QXLs", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxLightningNode();

  /// A new, constructed `QySgSfxLightningNode`.
  QySgSfxLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLs", instance size 708, parent
  /// `QySgTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime arc cylinder effect node.

#include "engine/render/QySgRenderNode.h"

/// The runtime arc cylinder effect node; class tag "QXSc", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxArcCylinderNode : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxArcCylinderNode();

  /// A new, constructed `QySgSfxArcCylinderNode`.
  QySgSfxArcCylinderNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXSc", instance size 2044, parent
  /// `QySgRenderNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime spline lightning effect node.

#include "engine/core/QySgTransformNode.h"

/// The runtime spline lightning effect node; class tag "QXLp", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxSplineLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxSplineLightningNode();

  /// A new, constructed `QySgSfxSplineLightningNode`.
  QySgSfxSplineLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLp", instance size 764, parent
  /// `QySgTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

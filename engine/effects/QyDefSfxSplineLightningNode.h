#pragma once
// The definition of a spline lightning effect.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a spline lightning effect; class tag "QXLP", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxSplineLightningNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxSplineLightningNode();

  /// A new, constructed `QyDefSfxSplineLightningNode`.
  QyDefSfxSplineLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLP", instance size 368, parent
  /// `QyDefTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

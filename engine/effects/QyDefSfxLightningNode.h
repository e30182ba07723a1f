#pragma once
// The definition of a lightning effect.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a lightning effect; class tag "QXLS", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxLightningNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxLightningNode();

  /// A new, constructed `QyDefSfxLightningNode`.
  QyDefSfxLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLS", instance size 420, parent
  /// `QyDefTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

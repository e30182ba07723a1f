#pragma once
// The definition of a branched lightning effect.

#include "engine/effects/QyDefSfxLightningNode.h"

/// The definition of a branched lightning effect; class tag "QXLB", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxBranchedLightningNode : public QyDefSfxLightningNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxBranchedLightningNode();

  /// A new, constructed `QyDefSfxBranchedLightningNode`.
  QyDefSfxBranchedLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLB", instance size 452, parent
  /// `QyDefSfxLightningNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

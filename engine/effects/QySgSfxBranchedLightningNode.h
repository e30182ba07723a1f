#pragma once
// The runtime branched lightning effect node.

#include "engine/effects/QySgSfxLightningNode.h"

/// The runtime branched lightning effect node; class tag "QXLb", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxBranchedLightningNode : public QySgSfxLightningNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxBranchedLightningNode();

  /// A new, constructed `QySgSfxBranchedLightningNode`.
  QySgSfxBranchedLightningNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXLb", instance size 732, parent
  /// `QySgSfxLightningNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

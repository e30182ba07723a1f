#pragma once
// The definition of an arc cylinder effect.

#include "engine/render/QyDefRenderNode.h"

/// The definition of an arc cylinder effect; class tag "QXSC", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxArcCylinderNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxArcCylinderNode();

  /// A new, constructed `QyDefSfxArcCylinderNode`.
  QyDefSfxArcCylinderNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXSC", instance size 396, parent
  /// `QyDefRenderNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime heat-haze effect node.

#include "engine/core/QySgNode.h"

/// The runtime heat-haze effect node; class tag "QXHh", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxHeatHaze : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxHeatHaze();

  /// A new, constructed `QySgSfxHeatHaze`.
  QySgSfxHeatHaze* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXHh", instance size 1256, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

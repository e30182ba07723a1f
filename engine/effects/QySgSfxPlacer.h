#pragma once
// The runtime effect placer node.

#include "engine/core/QySgNode.h"

/// The runtime effect placer node; class tag "QXPp", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxPlacer : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxPlacer();

  /// A new, constructed `QySgSfxPlacer`.
  QySgSfxPlacer* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXPp", instance size 228, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The definition of an effect placer.

#include "engine/core/QyDefNode.h"

/// The definition of an effect placer; class tag "QXPP", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxPlacer : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxPlacer();

  /// A new, constructed `QyDefSfxPlacer`.
  QyDefSfxPlacer* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXPP", instance size 184, parent
  /// `QyDefNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

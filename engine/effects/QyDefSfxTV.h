#pragma once
// The definition of a television effect.

#include "engine/core/QyDefNode.h"

/// The definition of a television effect; class tag "QXTV", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxTV : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxTV();

  /// A new, constructed `QyDefSfxTV`.
  QyDefSfxTV* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXTV", instance size 188, parent
  /// `QyDefNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The definition of a filter colour.

#include "engine/core/QyDefNode.h"

/// The definition of a filter colour; class tag "QXFC", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefFilterColour : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilterColour();

  /// A new, constructed `QyDefFilterColour`.
  QyDefFilterColour* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXFC", instance size 216, parent
  /// `QyDefNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

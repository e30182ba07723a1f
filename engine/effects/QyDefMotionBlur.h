#pragma once
// The definition of a motion blur.

#include "engine/core/QyDefNode.h"

/// The definition of a motion blur; class tag "QXMB", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefMotionBlur : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefMotionBlur();

  /// A new, constructed `QyDefMotionBlur`.
  QyDefMotionBlur* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXMB", instance size 184, parent
  /// `QyDefNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

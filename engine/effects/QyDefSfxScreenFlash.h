#pragma once
// The definition of a screen flash.

#include "engine/core/QyDefNode.h"

/// The definition of a screen flash; class tag "QXSF", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefSfxScreenFlash : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxScreenFlash();

  /// A new, constructed `QyDefSfxScreenFlash`.
  QyDefSfxScreenFlash* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXSF", instance size 208, parent
  /// `QyDefNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime screen flash node.

#include "engine/core/QySgNode.h"

/// The runtime screen flash node; class tag "QXSf", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxScreenFlash : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxScreenFlash();

  /// A new, constructed `QySgSfxScreenFlash`.
  QySgSfxScreenFlash* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXSf", instance size 224, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime ramp node.

#include "engine/core/QySgNode.h"

/// The runtime ramp node; class tag "QRRI", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgRamp : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRamp();

  /// A new, constructed `QySgRamp`.
  QySgRamp* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRRI", instance size 260, parent
  /// `QySgNode`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

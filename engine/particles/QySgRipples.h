#pragma once
// The runtime ripples node.

#include "engine/core/QySgTransformNode.h"

/// The runtime ripples node; class tag "QPRp", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgRipples : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRipples();

  /// A new, constructed `QySgRipples`.
  QySgRipples* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPRp", instance size 596, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

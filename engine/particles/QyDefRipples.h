#pragma once
// The definition of ripples.

#include "engine/core/QyDefTransformNode.h"

/// The definition of ripples; class tag "QPRP", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefRipples : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRipples();

  /// A new, constructed `QyDefRipples`.
  QyDefRipples* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPRP", instance size 308, parent
  /// `QyDefTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The runtime rain node.

#include "engine/core/QySgTransformNode.h"

/// The runtime rain node; class tag "QPRr", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgRain : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRain();

  /// A new, constructed `QySgRain`.
  QySgRain* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPRr", instance size 576, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

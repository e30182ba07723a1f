#pragma once
// The definition of rain.

#include "engine/core/QyDefTransformNode.h"

/// The definition of rain; class tag "QPRR", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefRain : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRain();

  /// A new, constructed `QyDefRain`.
  QyDefRain* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPRR", instance size 304, parent
  /// `QyDefTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

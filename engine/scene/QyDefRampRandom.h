#pragma once
// The definition of a ramp random.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp random; class tag "QRRN", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefRampRandom : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampRandom();

  /// A new, constructed `QyDefRampRandom`.
  QyDefRampRandom* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRRN", instance size 256, parent
  /// `QyDefRamp`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The definition of a ramp multi-point linear.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp multi-point linear; class tag "QRML", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefRampMultiPointLinear : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampMultiPointLinear();

  /// A new, constructed `QyDefRampMultiPointLinear`.
  QyDefRampMultiPointLinear* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRML", instance size 280, parent
  /// `QyDefRamp`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

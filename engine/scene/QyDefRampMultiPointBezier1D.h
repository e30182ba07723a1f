#pragma once
// The definition of a ramp multi-point Bezier 1D.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp multi-point Bezier 1D; class tag "QRBO", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefRampMultiPointBezier1D : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampMultiPointBezier1D();

  /// A new, constructed `QyDefRampMultiPointBezier1D`.
  QyDefRampMultiPointBezier1D* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRBO", instance size 304, parent
  /// `QyDefRamp`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

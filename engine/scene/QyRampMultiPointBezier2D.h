#pragma once
// A multi-point bezier 2D.

#include "engine/scene/QyDefRamp.h"

/// A multi-point Bezier 2D; class tag "QRBT", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyRampMultiPointBezier2D : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyRampMultiPointBezier2D();

  /// A new, constructed `QyRampMultiPointBezier2D`.
  QyRampMultiPointBezier2D* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRBT", instance size 332, parent
  /// `QyDefRamp`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

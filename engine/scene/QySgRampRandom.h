#pragma once
// The runtime ramp random node.

#include "engine/scene/QySgRamp.h"

/// The runtime ramp random node; class tag "QRRn", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgRampRandom : public QySgRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRampRandom();

  /// A new, constructed `QySgRampRandom`.
  QySgRampRandom* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRRn", instance size 272, parent
  /// `QySgRamp`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};

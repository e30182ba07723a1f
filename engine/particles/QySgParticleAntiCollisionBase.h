#pragma once
// The runtime particle anti-collision base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle anti-collision base node; class tag "QPNI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleAntiCollisionBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionBase();

  /// A new, constructed `QySgParticleAntiCollisionBase`.
  QySgParticleAntiCollisionBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPNI", instance size 524, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

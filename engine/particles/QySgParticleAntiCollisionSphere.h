#pragma once
// The runtime particle anti-collision sphere node.

#include "engine/particles/QySgParticleAntiCollisionBase.h"

/// The runtime particle anti-collision sphere node; class tag "QPNs", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleAntiCollisionSphere : public QySgParticleAntiCollisionBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionSphere();

  /// A new, constructed `QySgParticleAntiCollisionSphere`.
  QySgParticleAntiCollisionSphere* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPNs", instance size 528, parent
  /// `QySgParticleAntiCollisionBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

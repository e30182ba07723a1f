#pragma once
// The definition of a particle anti-collision sphere.

#include "engine/particles/QyDefParticleAntiCollisionBase.h"

/// The definition of a particle anti-collision sphere; class tag "QPNS", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleAntiCollisionSphere : public QyDefParticleAntiCollisionBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAntiCollisionSphere();

  /// A new, constructed `QyDefParticleAntiCollisionSphere`.
  QyDefParticleAntiCollisionSphere* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPNS", instance size 272, parent
  /// `QyDefParticleAntiCollisionBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

#pragma once
// The definition of a particle attribute volume sphere.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume sphere; class tag "QPAS", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleAttributeVolumeSphere : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeSphere();

  /// A new, constructed `QyDefParticleAttributeVolumeSphere`.
  QyDefParticleAttributeVolumeSphere* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAS", instance size 268, parent
  /// `QyDefParticleAttributeVolumeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};

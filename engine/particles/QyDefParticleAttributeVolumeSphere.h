#pragma once
// The definition of a particle attribute volume sphere.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume sphere.
class QyDefParticleAttributeVolumeSphere : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeSphere();

  QY_DECLARE_CLASS(QyDefParticleAttributeVolumeSphere);
};

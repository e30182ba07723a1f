#pragma once
// The runtime particle attribute volume sphere node.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"

/// The runtime particle attribute volume sphere node.
class QySgParticleAttributeVolumeSphere : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeSphere();

  QY_DECLARE_CLASS(QySgParticleAttributeVolumeSphere);
};

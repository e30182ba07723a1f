#pragma once
// The definition of a particle attribute volume box.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume box.
class QyDefParticleAttributeVolumeBox : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBox();

  QY_DECLARE_CLASS(QyDefParticleAttributeVolumeBox);
};

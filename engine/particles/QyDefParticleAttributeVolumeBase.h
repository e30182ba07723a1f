#pragma once
// The definition of a particle attribute volume base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle attribute volume base.
class QyDefParticleAttributeVolumeBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBase();

  QY_DECLARE_CLASS(QyDefParticleAttributeVolumeBase);
};

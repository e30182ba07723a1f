#pragma once
// The runtime particle attribute volume box node.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"

/// The runtime particle attribute volume box node.
class QySgParticleAttributeVolumeBox : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBox();

  QY_DECLARE_CLASS(QySgParticleAttributeVolumeBox);
};

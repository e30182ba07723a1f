#pragma once
// The runtime particle attribute volume base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle attribute volume base node.
class QySgParticleAttributeVolumeBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBase();

  QY_DECLARE_CLASS(QySgParticleAttributeVolumeBase);
};

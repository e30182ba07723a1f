#pragma once
// The runtime particle anti-collision base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle anti-collision base node.
class QySgParticleAntiCollisionBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionBase();

  QY_DECLARE_CLASS(QySgParticleAntiCollisionBase);
};

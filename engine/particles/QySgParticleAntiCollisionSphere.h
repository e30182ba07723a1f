#pragma once
// The runtime particle anti-collision sphere node.

#include "engine/particles/QySgParticleAntiCollisionBase.h"

/// The runtime particle anti-collision sphere node.
class QySgParticleAntiCollisionSphere : public QySgParticleAntiCollisionBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionSphere();

  QY_DECLARE_CLASS(QySgParticleAntiCollisionSphere);
};

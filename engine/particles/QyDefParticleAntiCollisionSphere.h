#pragma once
// The definition of a particle anti-collision sphere.

#include "engine/particles/QyDefParticleAntiCollisionBase.h"

/// The definition of a particle anti-collision sphere.
class QyDefParticleAntiCollisionSphere : public QyDefParticleAntiCollisionBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAntiCollisionSphere();

  QY_DECLARE_CLASS(QyDefParticleAntiCollisionSphere);
};

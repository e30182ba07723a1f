#pragma once
// The definition of a particle anti-collision base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle anti-collision base.
class QyDefParticleAntiCollisionBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAntiCollisionBase();

  QY_DECLARE_CLASS(QyDefParticleAntiCollisionBase);
};

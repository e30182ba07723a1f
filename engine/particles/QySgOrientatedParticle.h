#pragma once
// The record of a particle that turns with its own orientation.

#include "engine/common/QyQuaternion.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QySgBasicParticle.h"

/// A moving particle with an orientation of its own, an angular velocity and,
/// when its type names a spawn definition, the instance of it that stands for
/// the particle. A record made by a pool holds the identity twice and no
/// instance; copying a record takes a new reference to its instance.
struct QySgOrientatedParticle : QySgBasicParticle {
  QyQuaternion m_qOrientation;
  /// The turn per unit of spin rate times time.
  QyQuaternion m_qAngularVelocity;
  /// The spawned instance (a `QySgNode`), or none.
  QyNodePtr m_ptrSpawned;
};

#pragma once
// The record of a particle that turns with its own orientation.

#include "engine/common/QyQuaternion.h"
#include "engine/particles/QySgBasicParticle.h"

/// A moving particle with an orientation of its own.
struct QySgOrientatedParticle : QySgBasicParticle {
  QyQuaternion m_qOrientation;
};

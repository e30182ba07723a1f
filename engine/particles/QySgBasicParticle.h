#pragma once
// The record of a moving particle.

#include "engine/common/QyVector3.h"
#include "engine/particles/QySgStaticParticle.h"

/// A particle that moves: the static record with its motion.
struct QySgBasicParticle : QySgStaticParticle {
  QyVector3 m_vVelocity;
  QyVector3 m_vAcceleration;
  float m_fForceMultiplier = 1.0f;
  float m_fSpinRate = 0.0f;
  float m_fAngle = 0.0f;
};

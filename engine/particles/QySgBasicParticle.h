#pragma once
// The record of a moving particle.

#include "engine/common/QyVector3.h"
#include "engine/particles/QySgStaticParticle.h"

/// A particle that moves: the static record with its motion. A record made
/// by a pool is at rest, unspun, with a force multiplier of 1.
struct QySgBasicParticle : QySgStaticParticle {
  /// Units per second.
  QyVector3 m_vVelocity;
  /// Relative rate per second: the velocity grows by velocity x acceleration
  /// x dt (negative values brake).
  float m_fAcceleration = 0.0f;
  /// Scales every force that pushes the particle.
  float m_fForceMultiplier = 1.0f;
  /// Turns per second.
  float m_fSpinRate = 0.0f;
  /// Radians: the quad's rotation in the image plane.
  float m_fAngle = 0.0f;
};

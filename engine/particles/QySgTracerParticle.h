#pragma once
// The record of a tracer particle.

#include "engine/common/QyVector3.h"
#include "engine/particles/QySgBasicParticle.h"

/// A basic particle with the last five points it passed, newest first, in
/// the space of its position. A record made by a pool has its history timer
/// at 0; the history is written at spawn.
struct QySgTracerParticle : QySgBasicParticle {
  static constexpr int HISTORY_POINTS = 5;

  /// Seconds since the last history point was recorded.
  float m_fHistTimer = 0.0f;
  /// H0 (newest) to H4 (oldest).
  QyVector3 m_avHistory[HISTORY_POINTS];
};

#pragma once
// The record of a static particle.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/particles/QySgParticleBase.h"

/// A static particle: placed, coloured, sized and aged, never moved.
struct QySgStaticParticle : QySgParticleBase {
  /// The quad's half-extent factors (x across, y up).
  QyVector3 m_vSize;
  /// 0xAARRGGBB, 128 standing for 1.0 (left uninitialised until a spawn).
  std::uint32_t m_uiColour;
  /// U0, V0, U1, V1.
  float m_afTexRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  /// The size drawn at spawn; the scale strategies multiply it.
  QyVector3 m_vBaseSize;
};

#pragma once
// Reading back the 16-vertex ribbons tracer particles write into the
// primitive manager.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"

/// The sixteen vertices of one ribbon and the layer of its batch.
struct ParticleRibbon {
  QyVector3 position[16];
  float uv[16][2];
  std::uint32_t colour[16];
  std::uint32_t layer = 0;
};

/// The ribbons written since the primitive manager's window began, in order
/// (every open batch's chunk read in steps of 16 vertices).
std::vector<ParticleRibbon> RecordedRibbons();

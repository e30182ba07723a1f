#pragma once
// The framework's Mersenne-twister random generator.

#include <cstdint>

#include "engine/core/QyMTRand.h"
#include "xq/util/XQRandom.h"

/// A Mersenne twister of 351 words of state (split at bit 19, middle offset
/// 175, twist 0xEABD75F5), on the engine's generator core: a seed gives the
/// same sequence as the engine's `QyMTRand` with that seed. Construction seeds
/// it. One thread at a time.
class XQRandomMersenneTwister : public XQRandom {
 public:
  /// Seeds with `seed`: s = s x 29943829 - 1 (modulo 2^32) gives each state
  /// word in turn; the first draw regenerates the whole state.
  explicit XQRandomMersenneTwister(std::uint32_t seed) : m_generator(seed) {}

  /// min + (max - min + 1) x f truncated, at most `max`, with f in [0, 1) from
  /// the top 23 bits of the next output; one output is drawn in every case, and
  /// `max` < `min` gives 0x80000000. The width wraps at 32 bits, so the full
  /// int range gives `min` every time.
  std::int32_t IRandom(std::int32_t min, std::int32_t max) override;

 private:
  QyMTRand m_generator;
};

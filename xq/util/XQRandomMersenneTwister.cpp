#include "xq/util/XQRandomMersenneTwister.h"

XQRandomMersenneTwister::XQRandomMersenneTwister(std::uint32_t seed) {
  std::uint32_t s = seed;
  for (std::uint32_t i = 0; i < kStateWords; ++i) {
    s = s * 29943829u - 1u;
    m_state[i] = s;
  }
  m_index = kStateWords;
}

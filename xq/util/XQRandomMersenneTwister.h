#pragma once
// The framework's Mersenne-twister random generator.

#include <cstdint>

/// A Mersenne twister of 351 words of state. Construction seeds it.
class XQRandomMersenneTwister {
 public:
  /// Words of state.
  static constexpr std::uint32_t kStateWords = 351;

  /// Seeds with `seed`: s = s x 29943829 - 1 (modulo 2^32) gives each state
  /// word in turn; the first draw regenerates the whole state.
  explicit XQRandomMersenneTwister(std::uint32_t seed);
  virtual ~XQRandomMersenneTwister() = default;

 private:
  std::uint32_t m_state[kStateWords];
  std::uint32_t m_index;
};

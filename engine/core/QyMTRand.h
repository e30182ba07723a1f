#pragma once
// The engine's Mersenne-twister generator: 351 words of state, split at bit
// 19, middle offset 175, twist 0xEABD75F5. The same seed gives the same
// sequence on every machine. The framework's generator runs on the same core.

#include <cstdint>

/// A twisted generalised feedback shift register of the Mersenne-twister
/// family. No locking: one thread at a time per instance.
class QyMTRand {
 public:
  /// Words of state.
  static constexpr std::uint32_t kStateWords = 351;

  /// Seeds the generator with `seed` (see `Seed`).
  explicit QyMTRand(std::uint32_t seed) { Seed(seed); }
  virtual ~QyMTRand() = default;

  /// Fills the state: x = x * 29943829 - 1 (modulo 2^32) gives each word in
  /// turn. The next output regenerates the whole state first.
  void Seed(std::uint32_t seed);

  /// The next tempered 32-bit output.
  std::uint32_t Next() {
    if (m_uiIndex >= kStateWords) Regenerate();
    std::uint32_t y = m_auiState[m_uiIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x655E5280u;
    y ^= (y << 15) & 0xFFD58000u;
    y ^= y >> 17;
    return y;
  }

  /// A float in [0, 1) in steps of 2^-23, from the top 23 bits of the next
  /// output; its bit pattern in [1, 2) is kept as the last float bits.
  float NextFloat();

  /// A value from `low` to `high` inclusive: low + (high - low + 1) x r with r
  /// from `NextFloat`, truncated toward zero, at most `high`. One output is
  /// drawn even when `high` < `low`, which gives 0x80000000 (the most negative
  /// int). The width and the sum wrap at 32 bits as the system's original
  /// arithmetic did, so extreme ranges are defined (the full int range gives
  /// `low` every time).
  virtual std::int32_t Range(std::int32_t low, std::int32_t high);

  /// The bits of the last value in [1, 2) built by `NextFloat` or `Range`; 0 before any.
  std::uint32_t GetLastFloatBits() const { return m_uiLastFloatBits; }

  /// The process-wide generator, created on the first call and seeded with the
  /// tick count of the platform's clock (0 without a platform); it lives until
  /// the process exits. Main thread only.
  static QyMTRand& Get();

 private:
  void Regenerate();

  std::uint32_t m_uiLastFloatBits = 0;
  std::uint32_t m_auiState[kStateWords];
  std::uint32_t m_uiIndex = kStateWords;
};

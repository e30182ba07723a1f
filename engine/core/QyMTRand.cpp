#include "engine/core/QyMTRand.h"

#include <bit>
#include <cstdint>

#include "engine/common/QyFloatToInt.h"
#include "platform/Platform.h"

namespace {

constexpr std::uint32_t kMiddle = 175;
constexpr std::uint32_t kUpperMask = 0xFFF80000u;  // the word's bits from 19 up
constexpr std::uint32_t kLowerMask = 0x0007FFFFu;  // its lower 19 bits
constexpr std::uint32_t kTwist = 0xEABD75F5u;

inline std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t middle) {
  const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  // The twist applies when y is odd, that is when `lower` is odd.
  return middle ^ (y >> 1) ^ (kTwist & (0u - (y & 1u)));
}

}  // namespace

void QyMTRand::Seed(std::uint32_t seed) {
  std::uint32_t x = seed;
  for (std::uint32_t i = 0; i < kStateWords; ++i) {
    x = x * 29943829u - 1u;
    m_auiState[i] = x;
  }
  m_uiIndex = kStateWords;
}

// In place, k ascending: from k = 176 on, the word 175 ahead (modulo 351) is
// one already replaced in this pass, and the last word pairs with the new
// word 0. The loops are split so that no index needs a modulo.
void QyMTRand::Regenerate() {
  std::uint32_t* s = m_auiState;
  std::uint32_t k = 0;
  for (; k < kStateWords - kMiddle; ++k) s[k] = Twist(s[k], s[k + 1], s[k + kMiddle]);
  for (; k < kStateWords - 1; ++k) s[k] = Twist(s[k], s[k + 1], s[k + kMiddle - kStateWords]);
  s[kStateWords - 1] = Twist(s[kStateWords - 1], s[0], s[kMiddle - 1]);
  m_uiIndex = 0;
}

float QyMTRand::NextFloat() {
  const std::uint32_t w = (Next() >> 9) | 0x3F800000u;
  m_uiLastFloatBits = w;
  return std::bit_cast<float>(w) - 1.0f;
}

std::int32_t QyMTRand::Range(std::int32_t low, std::int32_t high) {
  const float r = NextFloat();
  if (high < low) return INT32_MIN;
  const auto width =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u);
  const std::int32_t offset = QyFloatToInt(static_cast<float>(width) * r);
  const auto value =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(offset));
  return value < high ? value : high;
}

QyMTRand& QyMTRand::Get() {
  static QyMTRand instance([] {
    platform::Platform* current = platform::CurrentPlatformOrNull();
    return current ? current->clock().TickCountMs() : 0u;
  }());
  return instance;
}

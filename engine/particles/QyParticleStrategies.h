#pragma once
// What the particle classes share: the texts of their choice attributes, the
// strategies over a phase, random draws, and conversions to bytes.

#include <cstdint>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyClassId.h"

class QyAttributeList;

/// pi in single precision.
inline constexpr float QY_PARTICLE_PI = 3.1415927f;
/// Icon texts of the particle type and emitter classes.
inline constexpr const char* QY_PARTICLE_NODE_ICON = "Icons/QyParticleNode.bmp";
inline constexpr const char* QY_PARTICLE_EMITTER_ICON = "Icons/QyParticleEmitterNode.bmp";

/// The texts of the five strategies, of the lock axes and of the spawn
/// strategies, null-terminated.
extern const char* const kQyParticleStrategyTexts[];
extern const char* const kQyParticleLockAxisTexts[];
extern const char* const kQyParticleSpawnStrategyTexts[];

/// Registers a choice attribute (type 0x704) with its texts.
void QyAddParticleChoice(QyAttributeList* attributes, const char* name, std::uint32_t* value,
                         const char* const* texts);

/// The factor of a strategy at phase fraction `t`, with s = sin(pi t):
/// 1 - t, s, t, 1 - s for 1 to 4; `unchanged` for 0 and other values.
inline float QyParticleStrategyFactor(std::uint32_t strategy, float t, float s, float unchanged) {
  switch (strategy) {
    case 1:
      return 1.0f - t;
    case 2:
      return s;
    case 3:
      return t;
    case 4:
      return 1.0f - s;
    default:
      return unchanged;
  }
}

/// A random number of the shared generator: (g mod 1000) / 1000.
inline float QyParticleRandom() {
  return static_cast<float>(QyRand() % 1000) / 1000.0f;
}
/// A random value between `low` and `high` (one draw).
inline float QyParticleRandomBetween(float low, float high) {
  return low + QyParticleRandom() * (high - low);
}

/// A byte from a float: truncated toward zero and kept to 0..255 (NaN 0).
inline std::uint32_t QyParticleByte(float value) {
  const std::int32_t v = QyFloatToInt(value);
  return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/// The class tag written in a four-character text (as `QyMakeTag`).
constexpr std::uint32_t QyParticleTag(const char* text) {
  return QyMakeTag(text[0], text[1], text[2], text[3]);
}

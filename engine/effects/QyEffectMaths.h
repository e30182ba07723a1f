#pragma once
// Small vector and colour helpers shared by the effects.

#include <algorithm>
#include <cstdint>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyfRGBA.h"
#include "engine/effects/QyPostEffect.h"

/// `v` scaled to unit length (as `QyVector3::Normalise` leaves it).
inline QyVector3 QyNormalised(QyVector3 v) {
  v.Normalise();
  return v;
}

/// The colour a fraction `t` of the way from `from` to `to`, channel by channel.
inline QyfRGBA QyMixColour(const QyfRGBA& from, const QyfRGBA& to, float t) {
  const float s = 1.0f - t;
  return QyfRGBA(from.r * s + to.r * t, from.g * s + to.g * t, from.b * s + to.b * t, from.a * s + to.a * t);
}

/// A colour packed as ARGB bytes, each channel scaled by 128.
inline std::uint32_t QyPackEffectColour(const QyfRGBA& colour) {
  return (QyPostEffect::Byte(colour.a, 128.0f) << 24) | (QyPostEffect::Byte(colour.r, 128.0f) << 16) |
         (QyPostEffect::Byte(colour.g, 128.0f) << 8) | QyPostEffect::Byte(colour.b, 128.0f);
}

/// Each byte of a packed colour times `brightness`, rounded and held to 0..255.
inline std::uint32_t QyScaleColourBytes(std::uint32_t colour, float brightness) {
  std::uint32_t out = 0;
  for (std::uint32_t shift = 0; shift < 32; shift += 8) {
    const auto byte = static_cast<float>((colour >> shift) & 0xFFu);
    const std::int32_t scaled = std::clamp(QyFloatToInt(static_cast<double>(byte * brightness)), 0, 255);
    out |= static_cast<std::uint32_t>(scaled) << shift;
  }
  return out;
}

#pragma once
// The engine's packed 32-bit colour.

#include <cstdint>

/// One 32-bit word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
/// (the vertex-colour layout).
struct QyRGBA {
  std::uint32_t value = 0;

  constexpr QyRGBA() = default;
  constexpr explicit QyRGBA(std::uint32_t packed) : value(packed) {}
  /// Packs four channel bytes.
  constexpr QyRGBA(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : value((std::uint32_t{alpha} << 24) | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) |
              std::uint32_t{blue}) {}

  constexpr std::uint8_t Alpha() const { return static_cast<std::uint8_t>(value >> 24); }
  constexpr std::uint8_t Red() const { return static_cast<std::uint8_t>(value >> 16); }
  constexpr std::uint8_t Green() const { return static_cast<std::uint8_t>(value >> 8); }
  constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(value); }
};

static_assert(sizeof(QyRGBA) == 4);

#pragma once
// The four words that select one generated shader.

#include <cstdint>

/// A shader key. Word 0: bit 0 the generator list, bits 1-11 the generator
/// index (0-10), bit 12 a second colour stream, bits 13-16 carried, bits
/// 17-28 four 3-bit light counts (directional, point, third kind, radial),
/// bits 29-31 bone influences. Word 1: one stage kind per nibble; word 2:
/// one texture-coordinate mode per nibble; word 3: vertex stream counts per
/// nibble (positions, normals, colours, texture coordinates, deformer
/// positions, blend indices, blend weights).
struct QyShaderKey {
  std::uint32_t m_auiWords[4] = {};

  /// Bits 1-11 of word 0.
  std::uint32_t GetGeneratorIndex() const { return (m_auiWords[0] >> 1) & 0x7FFu; }
  /// Bit 0 of word 0: 1 for the custom list.
  std::uint32_t GetListBit() const { return m_auiWords[0] & 1u; }
  bool operator==(const QyShaderKey&) const = default;
};

#pragma once
// Little-endian 32-bit words in byte buffers, as the saved records store them.

#include <cstdint>

/// Writes `value` to out[0..3], lowest byte first.
inline void XQPutU32LE(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

/// The word in in[0..3], lowest byte first.
inline std::uint32_t XQGetU32LE(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

#pragma once
// Little-endian 32-bit fields of the logic's saved records.

#include <cstdint>

/// Stores `value` at `at`, lowest byte first.
inline void XQPutImageU32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

/// The value stored at `at`, lowest byte first.
inline std::uint32_t XQGetImageU32(const unsigned char* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
         (std::uint32_t(at[3]) << 24);
}

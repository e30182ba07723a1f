#pragma once

#include <cstdint>

// Little-endian stores the save files' headers share.
namespace JOVSaveBytes {

inline void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace JOVSaveBytes

#pragma once
// Sizes of the framework's fixed text buffers, terminator included.

#include <cstdint>

inline constexpr std::uint32_t XQ_STRLEN_SMALL = 16;
inline constexpr std::uint32_t XQ_STRLEN_MEDIUM = 64;
inline constexpr std::uint32_t XQ_STRLEN_LARGE = 256;
inline constexpr std::uint32_t XQ_STRLEN_XLARGE = 1024;

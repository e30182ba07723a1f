#pragma once
// The head every stored block of a package starts with: its table slot, then
// its class identity (tag, block size, a word, instance size).

#include <cstdint>

inline constexpr std::uint32_t QY_BLOCK_HEADER_SIZE = 24;
/// Offsets of the class identity's fields within the head.
inline constexpr std::uint32_t QY_BLOCK_TAG = 8;
inline constexpr std::uint32_t QY_BLOCK_SIZE = 12;
inline constexpr std::uint32_t QY_BLOCK_INSTANCE_SIZE = 20;

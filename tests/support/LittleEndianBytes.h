#pragma once
// Little-endian words written into a growing byte image: the headers and
// chunks that tests build field by field.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/// Writes `value` at `at`, growing `bytes` with zeros when it is too short.
inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

/// Writes `value` at `at`, growing `bytes` with zeros when it is too short.
inline void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

/// Writes `value` at `at`, which must lie within `bytes` (std::out_of_range
/// otherwise): for a field of an image already sized, where a write past its
/// end is a fault of the builder.
inline void StoreU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

/// Writes `value` at `at`, which must lie within `bytes`, as `StoreU16` does.
inline void StoreU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

/// Appends `value`'s two bytes to `bytes`.
inline void AppendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

/// Appends `value`'s four bytes to `bytes`.
inline void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// Writes the bits of `value` at `at`, as `PutU32` does.
inline void PutF32(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutU32(bytes, at, bits);
}

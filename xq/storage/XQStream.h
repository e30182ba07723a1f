#pragma once
// The framework's byte stream interface.

#include <cstdint>

/// A sink and source of bytes. The typed writers put values in little-endian
/// byte order through `Write`.
class XQStream {
 public:
  virtual ~XQStream() = default;

  /// Writes `count` bytes; returns the number written.
  virtual std::uint32_t Write(const void* data, std::uint32_t count) = 0;

  /// Reads up to `count` bytes; returns the number read (0 at the end).
  virtual std::uint32_t Read(void* data, std::uint32_t count) = 0;

  /// Writes the 4 bytes of the value; returns the count written.
  std::uint32_t WriteInt32(std::int32_t value);
  /// Writes the 2 bytes of the value; returns the count written.
  std::uint32_t WriteInt16(std::int16_t value);
  /// Writes the byte; returns the count written.
  std::uint32_t WriteChar8(char value);
  /// Writes the 4 bytes of the value's IEEE single-precision form; returns the count written.
  std::uint32_t WriteFloat32(float value);

  /// Writes the text's length as an unsigned 32-bit value, then its characters
  /// without the terminator. Returns the number of characters written, or 0 when
  /// the length could not be written (the characters are then not written).
  /// Asserts "str".
  std::uint32_t WriteString(const char* str);
};

/*
 * Turns typed values into bytes, low byte first, and hands them to the stream's own `Write`, so
 * the output does not depend on the machine's byte order.
 */
#include "xq/storage/XQStream.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

namespace {

template <int Bytes>
std::uint32_t WriteLittleEndian(XQStream& stream, std::uint32_t value) {
  unsigned char bytes[Bytes];
  // For 0x04030201 the shifts by 0, 8, 16 and 24 give 01, 02, 03, 04.
  for (int i = 0; i < Bytes; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return stream.Write(bytes, Bytes);
}

}  // namespace

std::uint32_t XQStream::WriteInt32(std::int32_t value) {
  return WriteLittleEndian<4>(*this, static_cast<std::uint32_t>(value));
}

std::uint32_t XQStream::WriteInt16(std::int16_t value) {
  return WriteLittleEndian<2>(*this, static_cast<std::uint16_t>(value));
}

std::uint32_t XQStream::WriteChar8(char value) {
  return WriteLittleEndian<1>(*this, static_cast<unsigned char>(value));
}

std::uint32_t XQStream::WriteFloat32(float value) {
  std::uint32_t bits;
  static_assert(sizeof bits == sizeof value);
  // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000 and is written
  // as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  return WriteLittleEndian<4>(*this, bits);
}

std::uint32_t XQStream::WriteString(const char* str) {
  XQ_ASSERT(str);
  if (!str) return 0;
  const auto length = static_cast<std::uint32_t>(std::strlen(str));
  if (WriteLittleEndian<4>(*this, length) != 4) return 0;
  return Write(str, length);
}

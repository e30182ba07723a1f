/*
 * Describes a 24-bit picture and writes or checks its BMP headers. The caller sets width and
 * height, then calls MakeThumbnail, which allocates the pixels and computes the size field that
 * GetHeaders stores. A later size change reaches GetFileSize and GetHeaders at once, but the
 * pixels and the size field only with another MakeThumbnail. ReadHeaders works on stored bytes
 * alone and needs no object.
 */
#include "game/saves/JOVSaveThumbnail.h"

#include "engine/common/QyByteReader.h"
#include "game/saves/JOVSaveBytes.h"

namespace {

constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kInfoHeaderSize = 40;
// 14 + 40, without the colour entry that kHeadersSize includes.
constexpr std::uint32_t kPixelOffsetField = 54;

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

using JOVSaveBytes::PutU32;

}  // namespace

void JOVSaveThumbnail::Init() {
  m_width = 0;
  m_height = 0;
  m_fileSizeField = 0;
  m_pixels.clear();
}

void JOVSaveThumbnail::SetWidth(std::uint32_t width) {
  m_width = width;
}

void JOVSaveThumbnail::SetHeight(std::uint32_t height) {
  m_height = height;
}

void JOVSaveThumbnail::MakeThumbnail() {
  // Each BMP row is counted padded to 4 bytes in the size field, although the
  // stored rows are not padded.
  const std::uint64_t rowBytes = ((std::uint64_t{kBitsPerPixel} * m_width + 31) >> 5) * 4;
  // For 5 x 3, 151 >> 5 is 4, so a row counts 16 bytes and the field becomes 102.
  m_fileSizeField = static_cast<std::uint32_t>(rowBytes * m_height + kPixelOffsetField);
  m_pixels.assign(static_cast<std::size_t>(std::uint64_t{m_width} * m_height * 3), 0);
}

std::uint64_t JOVSaveThumbnail::GetFileSize() const {
  // Rows are unpadded here: 5 x 3 gives 45 + 58 = 103, not the 102 of the size field.
  return std::uint64_t{m_width} * m_height * (kBitsPerPixel / 8) + kHeadersSize;
}

std::array<std::uint8_t, JOVSaveThumbnail::kHeadersSize> JOVSaveThumbnail::GetHeaders() const {
  // Zero-filling supplies the reserved, compression and colour fields that are not written below.
  std::array<std::uint8_t, kHeadersSize> headers{};
  headers[0] = 'B';
  headers[1] = 'M';
  PutU32(&headers[2], m_fileSizeField);
  PutU32(&headers[10], kPixelOffsetField);
  PutU32(&headers[14], kInfoHeaderSize);
  PutU32(&headers[18], m_width);
  PutU32(&headers[22], m_height);
  PutU16(&headers[26], 1);
  PutU16(&headers[28], kBitsPerPixel);
  return headers;
}

std::optional<JOVSaveThumbnail::Size> JOVSaveThumbnail::ReadHeaders(std::span<const std::uint8_t> headers,
                                                                    std::uint64_t byteCount) {
  const QyByteReader reader(headers);
  // The length is checked first, because the two letters are read without a check of their own.
  if (!reader.Has(0, kHeadersSize) || headers[0] != 'B' || headers[1] != 'M') return std::nullopt;
  const std::optional<std::uint32_t> infoSize = reader.ReadU32LE(14);
  const std::optional<std::int32_t> width = reader.ReadI32LE(18);
  const std::optional<std::int32_t> height = reader.ReadI32LE(22);
  const std::optional<std::uint16_t> bits = reader.ReadU16LE(28);
  const std::optional<std::uint32_t> compression = reader.ReadU32LE(30);
  // An empty optional never equals a value, so an unreadable field is refused as well.
  if (infoSize != kInfoHeaderSize || bits != kBitsPerPixel || compression != 0u) return std::nullopt;
  if (!width || !height || *width < 0 || *height < 0) return std::nullopt;
  const auto w = static_cast<std::uint32_t>(*width);
  const auto h = static_cast<std::uint32_t>(*height);
  // Both sides are below 2^31, so the sum cannot overflow 64 bits. A 4 x 2 picture must have 24 +
  // 58 = 82 bytes.
  if (std::uint64_t{w} * h * 3 + kHeadersSize != byteCount) return std::nullopt;
  return Size{w, h};
}

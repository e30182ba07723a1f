/*
 * Composes slot files and two kinds of BMP from fields the caller sets, writing numbers at fixed
 * offsets and then appending the variable parts. The fields aren't checked against each other, so
 * a test can pair a width with too few pixels or an odd bit depth. Each `Build` returns a fresh
 * vector, which may be passed on as a thumbnail or written out by `WriteFileBytes`.
 */
#include "tests/support/SaveSlotFileBuilder.h"

#include <cstring>
#include <fstream>

#include "tests/support/LittleEndianBytes.h"

namespace {

void PutUtf16Text(std::vector<std::uint8_t>& header, std::size_t at, const std::u16string& text) {
  // The texts start 2048 bytes apart, so stopping at 1024 units keeps one from running into the
  // next; a text of full length has no terminator.
  for (std::size_t i = 0; i < text.size() && i < 1024; ++i) StoreU16(header, at + 2 * i, text[i]);
}

}  // namespace

std::vector<std::uint8_t> SaveThumbnailBytes::Build() const {
  std::vector<std::uint8_t> bytes(58, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  // Counts rows rounded up to 4 bytes: width 3 and height 2 give 12 * 2 + 54 = 78. The pixels
  // below are appended without row padding.
  PutU32(bytes, 2, ((24 * width + 31) >> 5) * 4 * height + 54);
  PutU32(bytes, 10, 54);
  PutU32(bytes, 14, 40);
  PutU32(bytes, 18, width);
  PutU32(bytes, 22, height);
  StoreU16(bytes, 26, 1);
  StoreU16(bytes, 28, bitsPerPixel);
  if (pixels.empty()) {
    for (std::size_t i = 0; i < std::size_t{width} * height * 3; ++i)
      bytes.push_back(static_cast<std::uint8_t>(i * 7));
  } else {
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  }
  return bytes;
}

SaveSlotFileBuilder& SaveSlotFileBuilder::Texts(const std::u16string& gameName, const std::u16string& level,
                                                const std::u16string& chapter,
                                                const std::u16string& playTime) {
  m_texts[0] = gameName;
  m_texts[1] = level;
  m_texts[2] = chapter;
  m_texts[3] = playTime;
  return *this;
}

SaveSlotFileBuilder& SaveSlotFileBuilder::Thumbnail(const std::vector<std::uint8_t>& thumbnail) {
  m_thumbnail = thumbnail;
  return *this;
}

SaveSlotFileBuilder& SaveSlotFileBuilder::Body(const std::vector<std::uint8_t>& body) {
  m_body = body;
  return *this;
}

std::vector<std::uint8_t> SaveSlotFileBuilder::Build() const {
  std::vector<std::uint8_t> file(8240, 0);
  std::memcpy(file.data(), "RGMH", 4);
  PutU32(file, 4, 1);
  PutU32(file, 8, 8240);
  PutU32(file, 16, 8240);
  PutU32(file, 24, static_cast<std::uint32_t>(m_thumbnail.size()));
  const std::size_t offsets[4] = {kGameName, kLevel, kChapter, kPlayTime};
  for (int i = 0; i < 4; ++i) PutUtf16Text(file, offsets[i], m_texts[i]);
  PutU32(file, 8240, static_cast<std::uint32_t>(m_thumbnail.size()));
  file.insert(file.end(), m_thumbnail.begin(), m_thumbnail.end());
  // The body has no stored length; it runs to the end of the file.
  file.insert(file.end(), m_body.begin(), m_body.end());
  return file;
}

std::vector<std::uint8_t> AlphaMaskBmpBytes::Build() const {
  const std::size_t paletteOffset = 54;
  const std::size_t pixelOffset = paletteOffset + palette.size() * 4;
  // Width 5 gives 8. A width of zero or less gives no pixel rows, though the header still carries
  // it.
  const std::size_t stride = width > 0 ? (static_cast<std::size_t>(width) + 3) / 4 * 4 : 0;
  std::vector<std::uint8_t> bytes(pixelOffset, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 10, static_cast<std::uint32_t>(pixelOffset));
  PutU32(bytes, 14, 40);
  PutU32(bytes, 18, static_cast<std::uint32_t>(width));
  PutU32(bytes, 22, static_cast<std::uint32_t>(height));
  StoreU16(bytes, 26, 1);
  StoreU16(bytes, 28, bitsPerPixel);
  PutU32(bytes, 46, static_cast<std::uint32_t>(palette.size()));
  for (std::size_t i = 0; i < palette.size(); ++i) bytes[paletteOffset + i * 4] = palette[i];
  if (width > 0 && height > 0) {
    for (std::int32_t row = 0; row < height; ++row) {
      for (std::int32_t column = 0; column < width; ++column) {
        const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column;
        // Missing indices become 0 and surplus ones are ignored.
        bytes.push_back(index < indices.size() ? indices[index] : 0);
      }
      // Fills the row to its stride: with two palette entries pixels start at 62, so a first row
      // of 5 ends at 67 and is padded to 70.
      bytes.resize(pixelOffset + stride * static_cast<std::size_t>(row + 1), 0);
    }
  }
  // Written last, when the full size is known.
  PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

// Replaces existing content. If opening fails, the stream is already in a failed state, the write
// does nothing and the result is false.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

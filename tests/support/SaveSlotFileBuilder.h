#pragma once
// Builds saved-game slot files and the BMPs inside and beside them byte by
// byte, so tests can make well-formed files and damage them field by field.

#include <cstdint>
#include <string>
#include <vector>

/// A 24-bit thumbnail as a slot file stores it: 14-byte file header, 44-byte
/// info block, then width x height x 3 bytes (blue, green, red), top row first.
struct SaveThumbnailBytes {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitsPerPixel = 24;
  /// Blue, green, red per pixel; filled with a pattern when empty.
  std::vector<std::uint8_t> pixels;

  std::vector<std::uint8_t> Build() const;
};

/// Lays out a slot file: the 8240-byte header ("RGMH", 1, 8240, 8240 at 16,
/// the thumbnail byte count at 24, the four UTF-16 texts), the byte count T,
/// the thumbnail and the body.
class SaveSlotFileBuilder {
 public:
  SaveSlotFileBuilder& Texts(const std::u16string& gameName, const std::u16string& level,
                             const std::u16string& chapter, const std::u16string& playTime);
  /// A thumbnail (its byte count goes into the header and in front of it).
  SaveSlotFileBuilder& Thumbnail(const std::vector<std::uint8_t>& thumbnail);
  /// The body bytes (a `SaveImageBuilder` image, or anything).
  SaveSlotFileBuilder& Body(const std::vector<std::uint8_t>& body);

  std::vector<std::uint8_t> Build() const;

  /// Offsets of the texts in the header.
  static constexpr std::size_t kGameName = 44, kLevel = 2092, kChapter = 4140, kPlayTime = 6188;

 private:
  std::u16string m_texts[4];
  std::vector<std::uint8_t> m_thumbnail;
  std::vector<std::uint8_t> m_body;
};

/// An 8-bit palettized BMP of the alpha-mask kind: each pixel's index into a
/// palette whose entries have blue = `values[index]`; rows stored bottom up,
/// padded to 4 bytes.
struct AlphaMaskBmpBytes {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bitsPerPixel = 8;
  /// Palette blue values (the alpha of each index).
  std::vector<std::uint8_t> palette;
  /// Indices, `width` x `height`, row by row as stored.
  std::vector<std::uint8_t> indices;

  std::vector<std::uint8_t> Build() const;
};

/// Writes bytes into a file; false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

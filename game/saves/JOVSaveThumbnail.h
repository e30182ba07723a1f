#pragma once
// The picture of the screen stored in a saved-game slot file.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// A slot file's thumbnail: a 14-byte BMP file header, a 44-byte info block
/// (the 40-byte info header and one colour-table entry of 0), then width x
/// height x 3 bytes of blue, green, red, the top row first, rows back to back.
///
/// | offset | field |
/// |---|---|
/// | 0 | "BM" |
/// | 2 | u32 file size field: ((24 x width + 31) >> 5) x 4 x height + 54 |
/// | 6 | two u16 0 |
/// | 10 | u32 pixel offset field, 54 (the pixels really start at 58) |
/// | 14 | u32 info size 40, i32 width, i32 height, u16 planes 1, u16 bits 24 |
/// | 30 | u32 compression 0, further fields and the colour entry 0 |
/// | 58 | pixels |
///
/// Owns its pixels. Main thread only.
class JOVSaveThumbnail {
 public:
  static constexpr std::uint32_t kFileHeaderSize = 14;
  static constexpr std::uint32_t kInfoBlockSize = 44;
  /// Where the pixels start: both headers.
  static constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoBlockSize;

  /// Width and height read back from a slot file's thumbnail headers.
  struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };

  JOVSaveThumbnail() { Init(); }

  /// Bits per pixel 24, planes 1, info size 40, width and height 0, no pixels.
  void Init();
  void SetWidth(std::uint32_t width);
  void SetHeight(std::uint32_t height);
  std::uint32_t GetWidth() const { return m_width; }
  std::uint32_t GetHeight() const { return m_height; }
  /// Fills the file header and allocates width x height x 3 zeroed pixel
  /// bytes, dropping any earlier block.
  void MakeThumbnail();
  /// Width x height x 3 + 58: the byte count stored in front of the picture.
  std::uint64_t GetFileSize() const;

  /// The pixel block (empty before `MakeThumbnail`).
  std::vector<std::uint8_t>& GetPixels() { return m_pixels; }
  const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
  /// The 58 header bytes as written into the slot file.
  std::array<std::uint8_t, kHeadersSize> GetHeaders() const;

  /// Checks the 58 header bytes of a stored thumbnail of `byteCount` bytes:
  /// "BM", info size 40, 24 bits per pixel, no compression, width and height
  /// not negative, and 58 + width x height x 3 equal to the byte count. The
  /// picture's size, or nothing when the headers do not describe it.
  static std::optional<Size> ReadHeaders(std::span<const std::uint8_t> headers, std::uint64_t byteCount);

 private:
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  std::uint32_t m_fileSizeField = 0;
  std::vector<std::uint8_t> m_pixels;
};

#pragma once
// The mask that gives a saved game's thumbnail its rounded, faded edges.

#include <cstdint>
#include <span>
#include <vector>

/// An alpha value per pixel, loaded once from "data/global/ui/fe_save_alpha.bmp"
/// (an 8-bit palettized BMP; each pixel's value is the blue byte of its
/// palette entry), rows in the order the file stores them.
///
/// | offset | field |
/// |---|---|
/// | 10 | u32 offset of the pixel rows |
/// | 14 | u32 info header size, i32 width, i32 height, u16 planes, u16 bits (8) |
/// | 46 | u32 palette entries used (0: 256) |
/// | 14 + info size | palette, 4 bytes an entry (blue first) |
/// | pixel offset | rows of width indices, each padded to a multiple of 4 |
///
/// A missing file, a width or height not above 0, a palette or rows beyond
/// the file, or an index beyond the palette give an empty mask (0 x 0). A
/// bit count other than 8 is asserted. Built on first use, lives to the end
/// of the process. Main thread only.
class JOVSaveAlphaMask {
 public:
  /// The mask, loaded on first use through the framework's platform files.
  static const JOVSaveAlphaMask& Get();

  /// A mask decoded from the bytes of a BMP file.
  explicit JOVSaveAlphaMask(std::span<const std::uint8_t> file);
  JOVSaveAlphaMask() = default;

  std::uint32_t GetWidth() const { return m_width; }
  std::uint32_t GetHeight() const { return m_height; }
  /// The alpha of row `row` and column `column`; 255 outside the mask.
  std::uint8_t GetAlpha(std::uint32_t row, std::uint32_t column) const;

 private:
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  std::vector<std::uint8_t> m_values;
};

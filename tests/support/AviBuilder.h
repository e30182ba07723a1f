#pragma once
// Writes uncompressed AVI movies (24-bit bottom-up frames) for tests.

#include <cstdint>
#include <functional>
#include <vector>

/// An AVI file of `frames` frames of `width` x `height` 24-bit pixels at
/// `framesPerSecond`, each frame stored bottom-up with rows padded to four
/// bytes, with an index. `pixel` gives the colour (0xRRGGBB) of frame f
/// (from 1) at column x, row y counted from the top.
struct AviBuilder {
  std::uint32_t width = 4;
  std::uint32_t height = 2;
  std::uint32_t frames = 1;
  std::uint32_t framesPerSecond = 10;
  std::function<std::uint32_t(std::uint32_t frame, std::uint32_t x, std::uint32_t y)> pixel = Pattern;

  /// The default colours: red the column, green the row, blue the frame.
  static std::uint32_t Pattern(std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
    return (x & 0xFFu) << 16 | (y & 0xFFu) << 8 | (frame & 0xFFu);
  }

  std::vector<std::uint8_t> Build() const;
};

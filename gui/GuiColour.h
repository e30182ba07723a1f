#pragma once
// The GUI library's colour: four bytes.

#include <cstdint>

namespace Gui {

/// Red, green, blue and alpha, each 0..255.
struct GuiColour {
  std::uint8_t red = 255;
  std::uint8_t green = 255;
  std::uint8_t blue = 255;
  std::uint8_t alpha = 255;
  friend bool operator==(const GuiColour& a, const GuiColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  }
};

}  // namespace Gui

#pragma once
// Integer rectangles, points and sizes in pixels, laid out as the window
// messages carry them (left/top inclusive, right/bottom exclusive).

#include <cstdint>

namespace platform {

/// A pixel position.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

/// A pixel extent.
struct Size {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

/// A rectangle; right and bottom lie one past the last pixel.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform

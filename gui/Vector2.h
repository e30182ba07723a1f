#pragma once
// The GUI library's two-float vector.

namespace Gui {

/// A point or a size of two floats.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
};

}  // namespace Gui

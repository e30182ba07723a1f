#pragma once
// The framework's plane vector.

/// x, y as 32-bit floats. The default constructor leaves them unset;
/// `XQVector2{}` gives zeros.
class XQVector2 {
 public:
  float x;
  float y;

  XQVector2() = default;
  constexpr XQVector2(float ax, float ay) : x(ax), y(ay) {}

  /// (x - b.x, y - b.y).
  XQVector2 operator-(const XQVector2& b) const { return XQVector2(x - b.x, y - b.y); }

  /// With s = x x + y y in single precision: the square root of s when s
  /// exceeds 2^-23, else 0. The threshold is on the squared length, so vectors
  /// shorter than about 0.000345 have length 0.
  float GetLength() const;
};

static_assert(sizeof(XQVector2) == 8);

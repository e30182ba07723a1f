#pragma once
// The engine's plane vector.

/// Two 32-bit float components; 8 bytes, no padding.
struct QyVector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr QyVector2() = default;
  constexpr QyVector2(float ax, float ay) : x(ax), y(ay) {}
};

static_assert(sizeof(QyVector2) == 8);

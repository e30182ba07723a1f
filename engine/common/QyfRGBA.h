#pragma once
// The engine's colour of four floats.

/// Red, green, blue and alpha in this order; 1.0 is full intensity.
struct QyfRGBA {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr QyfRGBA() = default;
  constexpr QyfRGBA(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

static_assert(sizeof(QyfRGBA) == 16);

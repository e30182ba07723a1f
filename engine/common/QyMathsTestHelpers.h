#pragma once
// Values shared by the maths tests.

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"

inline constexpr float kTestPi = 3.14159265358979323846f;

/// A matrix whose elements are 1 to 16 in row order.
inline QyMatrix44 UnevenMatrix() {
  QyMatrix44 m;
  float value = 1.0f;
  for (auto& row : m.m) {
    for (float& element : row) element = value++;
  }
  return m;
}

/// (x, y, z) normalised.
inline QyVector3 UnitVector(float x, float y, float z) {
  QyVector3 v(x, y, z);
  v.Normalise();
  return v;
}

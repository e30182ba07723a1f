/*
 * Computes a plane vector's length, returning zero for tiny squared lengths.
 */
#include "xq/maths/XQVector2.h"

#include <cmath>

float XQVector2::GetLength() const {
  const float squared = x * x + y * y;
  if (squared > 1.1920929e-7f) return std::sqrt(squared);
  return 0.0f;
}

/*
 * Scalar helpers built on the standard square root and floor.
 */
#include "engine/common/QyMaths.h"

#include <cmath>

float QySqrtPositive(float x) {
  return x <= 0.0f ? 0.0f : std::sqrt(x);
}

float QyFloor(float x) {
  return std::floor(x);
}

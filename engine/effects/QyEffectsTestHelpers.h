#pragma once
// Helpers shared by the effects tests.

#include "engine/common/QyVector3.h"

/// The distance between two points.
inline float PointDistance(const QyVector3& a, const QyVector3& b) {
  return QyVector3::Length(a - b);
}

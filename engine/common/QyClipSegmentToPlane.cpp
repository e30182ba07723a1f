/*
 * Compares the signed distances of both ends from the plane.
 */
#include "engine/common/QyClipSegmentToPlane.h"

#include <cmath>

std::uint32_t QyClipSegmentToPlane(const QyVector3& a, const QyVector3& b, QyVector3& out,
                                   const QyPlane& plane) {
  const float da = plane.x * a.x + plane.y * a.y + plane.z * a.z + plane.d;
  const float db = plane.x * b.x + plane.y * b.y + plane.z * b.z + plane.d;
  const bool aInside = da >= 0.0f;
  const bool bInside = db >= 0.0f;
  if (aInside != bInside) {
    // The end outside has a nonzero distance, so the divisor is not zero; distances -2 and 6 give
    // t = 0.25.
    const float t = std::fabs(da) / (std::fabs(da) + std::fabs(db));
    out = a + QyVector3::Scale(t, b - a);
  }
  return (aInside ? 1u : 0u) | (bInside ? 2u : 0u);
}

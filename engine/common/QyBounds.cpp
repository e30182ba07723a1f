#include "engine/common/QyBounds.h"

#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrixParts.h"

namespace {

float Component(const QyVector3& v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Sign bit of a difference as 0 or 1 (-0 counts as negative).
[[maybe_unused]] std::uint32_t Negative(float value) {
  return std::signbit(value) ? 1u : 0u;
}

}  // namespace

const float QyBounds::EMPTY = std::bit_cast<float>(0x7D4CCCCCu);

void QyBounds::Reset() {
  m_vLocalMin = QyVector3(EMPTY, EMPTY, EMPTY);
  m_vLocalMax = QyVector3(-EMPTY, -EMPTY, -EMPTY);
  m_vWorldMin = m_vLocalMin;
  m_vWorldMax = m_vLocalMax;
}

void QyBounds::SetFromPoints(const QyVector3& a, const QyVector3& b) {
  m_vWorldMin = QyVector3::Min(a, b);
  m_vWorldMax = QyVector3::Max(a, b);
}

bool QyBounds::IntersectsSegment(const QyVector3& origin, const QyVector3& delta) const {
  for (int axis = 0; axis < 3; ++axis) {
    const float v = Component(delta, axis);
    if (std::fabs(v) < 0.00001f) continue;
    const float o = Component(origin, axis);
    const float faces[2] = {Component(m_vWorldMin, axis), Component(m_vWorldMax, axis)};
    for (float face : faces) {
      const float t = (face - o) / v;
      if (!(t >= 0.0f && t <= 1.0f)) continue;
      bool inside = true;
      for (int other = 0; other < 3 && inside; ++other) {
        if (other == axis) continue;
        const float c = Component(origin, other) + t * Component(delta, other);
        inside = c >= Component(m_vWorldMin, other) && c <= Component(m_vWorldMax, other);
      }
      if (inside) return true;
    }
  }
  return false;
}

void QyBounds::AddPoint(const QyVector3& p) {
  m_vLocalMin = QyVector3::Min(m_vLocalMin, p);
  m_vLocalMax = QyVector3::Max(m_vLocalMax, p);
  m_vWorldMin = m_vLocalMin;
  m_vWorldMax = m_vLocalMax;
}

void QyBounds::Transform(const QyMatrix44& m) {
  QyVector3 low = QyMatrixRow(m, 3);
  QyVector3 high = low;
  for (int axis = 0; axis < 3; ++axis) {
    const QyVector3 row = QyMatrixRow(m, axis);
    const QyVector3 a = QyVector3::Scale(Component(m_vLocalMin, axis), row);
    const QyVector3 b = QyVector3::Scale(Component(m_vLocalMax, axis), row);
    low = low + QyVector3::Min(a, b);
    high = high + QyVector3::Max(a, b);
  }
  SetFromPoints(low, high);
}

int QyBounds::IsInAnyFrustum(std::span<const QyFrustum> volumes) const {
  for (const QyFrustum& volume : volumes) {
    if (IsInFrustum(volume)) return 1;
  }
  return 0;
}

// Sign bits of (a - b) for x, y and z as bits 0-2 (-0 counts as negative).
#if defined(__SSE2__)
namespace {
// A vector's 16-byte slot as one register; the fourth lane (the padding) is
// masked off wherever the sign bits are read.
inline __m128 Load(const QyVector3& v) {
  return _mm_load_ps(&v.x);
}
inline std::uint32_t NegativeBits(__m128 a, __m128 b) {
  return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_sub_ps(a, b))) & 7u;
}
}  // namespace
#endif

int QyBounds::IsBoxInFrustum(const QyVector3& boxMin, const QyVector3& boxMax, const QyFrustum& volume) {
  const QyVector3& volumeMin = volume.GetBoxMin();
  const QyVector3& volumeMax = volume.GetBoxMax();
  const QyVector3* corners = volume.GetCorners();
  const std::uint32_t cornerCount = volume.GetCornerCount();
  std::uint32_t common = 0x3F;

#if defined(__SSE2__)
  // The same subtractions as the portable form below, four lanes at a time.
  const __m128 lo = Load(boxMin);
  const __m128 hi = Load(boxMax);
  // 1. The two boxes must overlap.
  if ((NegativeBits(Load(volumeMax), lo) | NegativeBits(hi, Load(volumeMin))) != 0) return 0;
  // 2. Outside codes of the volume's corner points against the box (here
  // the maximum-side bits stand at 4-6 instead of 3-5; only whether a code
  // or the common bits are zero is read).
  common = 0x77;
  for (std::uint32_t i = 0; i < cornerCount; ++i) {
    const __m128 p = Load(corners[i]);
    const std::uint32_t code = (static_cast<std::uint32_t>(_mm_movemask_ps(_mm_sub_ps(p, lo))) |
                                (static_cast<std::uint32_t>(_mm_movemask_ps(_mm_sub_ps(hi, p))) << 4)) &
                               0x77u;
    if (code == 0) return 1;
    common &= code;
  }
#else
  // 1. The two boxes must overlap.
  if ((Negative(volumeMax.x - boxMin.x) | Negative(volumeMax.y - boxMin.y) |
       Negative(volumeMax.z - boxMin.z) | Negative(boxMax.x - volumeMin.x) |
       Negative(boxMax.y - volumeMin.y) | Negative(boxMax.z - volumeMin.z)) != 0) {
    return 0;
  }
  // 2. Outside codes of the volume's corner points against the box.
  for (std::uint32_t i = 0; i < cornerCount; ++i) {
    const QyVector3& p = corners[i];
    const std::uint32_t code = Negative(p.x - boxMin.x) | (Negative(p.y - boxMin.y) << 1) |
                               (Negative(p.z - boxMin.z) << 2) | (Negative(boxMax.x - p.x) << 3) |
                               (Negative(boxMax.y - p.y) << 4) | (Negative(boxMax.z - p.z) << 5);
    if (code == 0) return 1;
    common &= code;
  }
#endif
  // Every corner point outside one same face of the box.
  if (common != 0) return 0;

  // 3. Planes. The box lies wholly behind a plane when all eight corners do;
  // the corner furthest along the normal has the largest n . c + d of the
  // eight (each rounded product and sum grows with its operand), so testing
  // that one corner decides exactly as testing all eight.
  const QyPlane* planes = volume.GetPlanes();
  for (std::uint32_t i = 0; i < volume.GetPlaneCount(); ++i) {
    const QyPlane& plane = planes[i];
    const float cx = plane.x >= 0.0f ? boxMax.x : boxMin.x;
    const float cy = plane.y >= 0.0f ? boxMax.y : boxMin.y;
    const float cz = plane.z >= 0.0f ? boxMax.z : boxMin.z;
    if (plane.x * cx + plane.y * cy + plane.z * cz + plane.d < 0.0f) return 0;
  }
  return 1;
}

void QyBounds::ScaleAboutCentre(float factor) {
  const auto scale = [factor](QyVector3& low, QyVector3& high) {
    if (low.x > high.x || low.y > high.y || low.z > high.z) return;  // empty
    const QyVector3 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    low = centre + QyVector3::Scale(factor, low - centre);
    high = centre + QyVector3::Scale(factor, high - centre);
  };
  scale(m_vLocalMin, m_vLocalMax);
  scale(m_vWorldMin, m_vWorldMax);
}

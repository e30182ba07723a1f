#pragma once
// Four particles at a time: the vector arithmetic of the affectors' batch
// paths, one register per component.

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>

#include "engine/common/QyVector3.h"
#include "engine/particles/QySgBasicParticle.h"

namespace QyParticleLanes {

/// Four vectors' x, y and z in one register each. Each operation does the
/// scalar operation of `QyParticleMaths.h` lane by lane, in the same order,
/// so a lane gives the scalar path's value bit for bit.
struct Lanes {
  __m128 x, y, z;
};

inline Lanes Splat(const QyVector3& v) {
  return {_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)};
}
inline Lanes operator+(const Lanes& a, const Lanes& b) {
  return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}
inline Lanes operator-(const Lanes& a, const Lanes& b) {
  return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
/// s v, as `QyParticleScale`.
inline Lanes Scale(__m128 s, const Lanes& v) {
  return {_mm_mul_ps(s, v.x), _mm_mul_ps(s, v.y), _mm_mul_ps(s, v.z)};
}
/// a.x b.x + a.y b.y + a.z b.z, as `QyParticleDot`.
inline __m128 Dot(const Lanes& a, const Lanes& b) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
/// a x b, as `QyParticleCross`.
inline Lanes Cross(const Lanes& a, const Lanes& b) {
  return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
          _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
          _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}
/// `a` in the lanes of `mask`, `b` in the others.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
/// As `QyParticleUnit`: lanes of length 1e-7 or less (or NaN) unchanged.
inline Lanes Unit(const Lanes& v) {
  const __m128 length = _mm_sqrt_ps(Dot(v, v));
  const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), length);
  const __m128 scaled = _mm_cmpgt_ps(length, _mm_set1_ps(1e-7f));
  return {Select(scaled, _mm_mul_ps(v.x, inverse), v.x), Select(scaled, _mm_mul_ps(v.y, inverse), v.y),
          Select(scaled, _mm_mul_ps(v.z, inverse), v.z)};
}
/// One vector field of four records as lanes (each vector's 16-byte slot
/// read whole, the padding dropped).
inline Lanes Transpose(const QySgBasicParticle* const* records, QyVector3 QySgBasicParticle::*field) {
  __m128 a = _mm_load_ps(&(records[0]->*field).x);
  __m128 b = _mm_load_ps(&(records[1]->*field).x);
  __m128 c = _mm_load_ps(&(records[2]->*field).x);
  __m128 d = _mm_load_ps(&(records[3]->*field).x);
  _MM_TRANSPOSE4_PS(a, b, c, d);
  return {a, b, c};
}
/// The four records of a batch's group starting at `start` (of `count`);
/// lanes past the batch's end repeat its last record.
inline void LaneRecords(QySgBasicParticle* const* particles, std::uint32_t start, std::uint32_t count,
                        const QySgBasicParticle* lane[4]) {
  const std::uint32_t n = count - start < 4 ? count - start : 4;
  for (std::uint32_t k = 0; k < 4; ++k) lane[k] = particles[start + (k < n ? k : n - 1)];
}

}  // namespace QyParticleLanes
#endif

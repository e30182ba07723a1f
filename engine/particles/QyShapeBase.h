#pragma once
// The geometric shapes the particle affectors test particles against.

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"

/// A shape placed by the world matrix of the node that owns it: the owner
/// points the shape at its matrix in its Update (the shape keeps a pointer,
/// never a copy) and writes its size fields. Each kind answers where a ray
/// first meets it, the signed distance of a point (negative inside or
/// behind) and the outward normal. Points and directions are world-space
/// vectors whose fourth component is ignored. Before the owner's first
/// Update (no matrix) every kind answers no hit, 0 and the zero vector.
///
/// Plain objects: allocation-free, no state besides their fields. Main
/// thread only.
class QyShapeBase {
 public:
  QyShapeBase() = default;
  virtual ~QyShapeBase() = default;
  QyShapeBase(const QyShapeBase&) = delete;
  QyShapeBase& operator=(const QyShapeBase&) = delete;

  /// 1 when the ray from `point` along `direction` meets the shape, with the
  /// ray parameter of the first meeting in `t`; else 0 (`t` may have been
  /// written).
  virtual int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const = 0;
  /// Signed distance: negative inside the volume or behind the surface.
  virtual float Distance(const QyVector4& point) const = 0;
  /// The outward normal at (or towards) the point; fourth component 0.
  virtual QyVector4 NormalAt(const QyVector4& point) const = 0;

  /// The owner's world matrix, or null.
  const QyMatrix44* GetMatrix() const { return m_pMatrix; }
  void SetMatrix(const QyMatrix44* matrix) { m_pMatrix = matrix; }

 protected:
  /// x, y, z of a four-component vector.
  static QyVector3 Xyz(const QyVector4& v) { return QyVector3(v.x, v.y, v.z); }
  /// A direction as a four-component vector (w 0).
  static QyVector4 Direction(const QyVector3& v) { return QyVector4(v.x, v.y, v.z, 0.0f); }

 private:
  const QyMatrix44* m_pMatrix = nullptr;
};

/// -1 for a negative value, 1 for a positive one, 0 for zero (and NaN).
inline float QyShapeSign(float value) {
  return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f);
}

/// `m`'s affine inverse (`QyMatrix44::InverseAffine`); false (nothing
/// written) when its 3x3 part cannot be inverted: a zero or non-finite
/// determinant (such as a scale of 0) or a non-finite result.
bool QyParticleInvertAffine(const QyMatrix44& m, QyMatrix44& inverse);

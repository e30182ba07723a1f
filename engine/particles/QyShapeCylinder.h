#pragma once
// A cylinder around its owner's local Z axis.

#include "engine/particles/QyShapeBase.h"

/// In the owner's local frame, the cylinder of `m_fRadius` around the Z axis
/// from z = -`m_fHalfHeight` to +`m_fHalfHeight`. Every answer inverts the
/// owner's matrix first; a matrix that cannot be inverted (a scale of 0)
/// answers no hit, 0 and the zero vector, as without a matrix.
class QyShapeCylinder final : public QyShapeBase {
 public:
  QyShapeCylinder(float radius = 1.0f, float halfHeight = 1.0f)
      : m_fRadius(radius), m_fHalfHeight(halfHeight) {}

  /// From beyond an end plane: no hit when moving away from it or parallel;
  /// a hit of that end's disk wins; else (and from between the ends) the
  /// nearer root on the infinitely long side. t is the local ray parameter.
  int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const override;
  /// Side region: the excess beyond the side along the line from the centre
  /// (-radius at the centre itself); end region: |P.z| - half height.
  float Distance(const QyVector4& point) const override;
  /// Side region: the radial direction turned into world space (not
  /// normalised again); end region: +-Z of the world matrix.
  QyVector4 NormalAt(const QyVector4& point) const override;

  float m_fRadius = 1.0f;
  float m_fHalfHeight = 1.0f;

 private:
  /// Whether the local point lies in the side region (else an end region);
  /// n is the point normalised.
  bool InSideRegion(const QyVector3& local, QyVector3& n) const;
};

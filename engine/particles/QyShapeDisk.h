#pragma once
// A one-sided disk around its owner's origin.

#include "engine/particles/QyShapePlane.h"

/// The part of the owner's plane (`QyShapePlane`) strictly within
/// `m_fRadius` (world units) of its origin. Distance and normal are the
/// plane's.
class QyShapeDisk final : public QyShapePlane {
 public:
  explicit QyShapeDisk(float radius = 1.0f) : m_fRadius(radius) {}

  /// The plane's test (t written), then 1 only when the hit point lies
  /// strictly within the radius; otherwise 0 with t left written.
  int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const override;

  float m_fRadius = 1.0f;
};

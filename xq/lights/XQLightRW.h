#pragma once
// A light that holds its own values and can be changed at run time.

#include "xq/lights/XQLight.h"

/// A stand-alone or pooled light of a given type. Its colour is kept with
/// alpha 0, whatever alpha it is given; its range and position do not change
/// through `SetRange` and `SetPosition`, and `Set` places its engine light,
/// when it has one, by the Euler angles and the position. Main thread only.
class XQLightRW : public XQLight {
 public:
  explicit XQLightRW(std::int32_t type) { m_type = type; }

  /// Stores the colour with its alpha forced to 0.
  void SetColour(const XQColour& colour) override { m_colour = XQColour(colour.r, colour.g, colour.b, 0); }
  /// Ignored.
  void SetRange(float /*range*/) override {}
  /// Ignored.
  void SetPosition(const XQVector3& /*position*/) override {}
  /// Stores position and angles, then hands the engine light, when there is
  /// one, the matrix of the Euler angles (x, y, z) at the position.
  void Set(const XQVector3& position, float x, float y, float z) override;
};

/*
 * Answers whether a light reaches a point and how strongly, using only the virtual getters, so the
 * same rules serve lights that store their values and lights that read them from a record. Affects
 * and IntensityAt both choose by type, but they are separate questions: IntensityAt does not ask
 * Affects first. Point and spot lights share the decay rule, and the spot rule then fades the
 * result near the cone's edge. Unknown types and decay rates end in a fatal error only when an
 * intensity is computed.
 */
#include "xq/lights/XQLightDefinition.h"

#include <algorithm>
#include <cmath>

#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"

// What arrives depends on the target's setters: XQLightDefinitionForSets ignores colour, range,
// cone angle, penumbra and spot parameter, so there only intensity, placement and the flag change.
void XQLightDefinition::CopyFrom(const XQLightDefinition& other) {
  SetColour(other.GetColour());
  SetIntensity(other.GetIntensity());
  Set(other.GetPosition(), other.GetAngleX(), other.GetAngleY(), other.GetAngleZ());
  SetRange(other.GetRange());
  SetConeAngle(other.GetConeAngle());
  SetPenumbra(other.GetPenumbra());
  SetSpotParameter(other.GetSpotParameter());
  SetHighPriority(other.IsHighPriority());
}

void XQLightDefinition::Set(const XQVector3& position, float x, float y, float z) {
  SetPosition(position);
  SetAngleX(x);
  SetAngleY(y);
  SetAngleZ(z);
}

float XQLightDefinition::AngleToAxis(const XQVector3& point) const {
  XQMatrix4 m;
  m.SetFromEulerAndPosition(XQEuler(GetAngleX(), GetAngleY(), GetAngleZ()), GetPosition());
  XQVector3 axis = m.at;
  XQVector3 toPoint = point;
  toPoint -= GetPosition();
  axis.Normalise();
  // A point on the light itself has no direction: the vector stays 0, the dot product is 0 and the
  // angle comes out as pi / 2.
  toPoint.Normalise();
  return XQClampedArcCos(axis.Dot(toPoint));
}

bool XQLightDefinition::IsInCone(const XQVector3& point) const {
  // The cone angle is the full opening: with 1.0, points up to 0.5 radians off the axis are
  // inside, the edge included.
  return AngleToAxis(point) <= 0.5f * GetConeAngle();
}

bool XQLightDefinition::IsInRange(const XQVector3& point) const {
  XQVector3 d = point;
  d -= GetPosition();
  const float range = GetRange();
  // Comparing squares saves a square root. The edge counts as in range.
  return d.LengthSquared() <= range * range;
}

bool XQLightDefinition::Affects(const XQVector3& point) const {
  switch (GetType()) {
    case TYPE_AMBIENT:
    case TYPE_DIRECTIONAL:
      return true;
    case TYPE_POINT:
      return IsInRange(point);
    case TYPE_SPOT:
      return IsInRange(point) && IsInCone(point);
    default:
      return false;
  }
}

float XQLightDefinition::IntensityAt(const XQVector3& point) const {
  switch (GetType()) {
    case TYPE_AMBIENT:
      return BaseIntensity(point);
    case TYPE_DIRECTIONAL:
      return DirectionalIntensity(point);
    case TYPE_POINT:
      return DecayedIntensity(point);
    case TYPE_SPOT:
      return SpotIntensity(point);
    default:
      XQ_ASSERT(0);
      return 0.0f;
  }
}

void XQLightDefinition::UpdateRangeFromIntensity() {
  switch (GetDecayRate()) {
    case DECAY_NONE:
      // Large enough to act as no limit, while its square, 1e20, still fits in a float for
      // IsInRange.
      SetRange(1e10f);
      break;
    case DECAY_LINEAR:
      // Intensity 2 gives a range of 2000.
      SetRange(GetIntensity() * 1000.0f);
      break;
    case DECAY_QUADRATIC:
      SetRange(std::sqrt(GetIntensity() * 1000.0f + 0.001f));
      break;
    default:
      break;
  }
}

float XQLightDefinition::BaseIntensity(const XQVector3& /*point*/) const {
  return GetIntensity();
}

float XQLightDefinition::DecayedIntensity(const XQVector3& point) const {
  switch (GetDecayRate()) {
    case DECAY_NONE:
      return GetIntensity();
    case DECAY_LINEAR: {
      XQVector3 d = point;
      d -= GetPosition();
      const float distance = d.Length();
      const float range = GetRange();
      // A light of range 0 reaches only its own position, where it is at the
      // edge of its range: 0, not 0 / 0.
      if (range == 0.0f) return 0.0f;
      // Intensity 2 and range 10 give 1 at distance 5. The max keeps points beyond the range at 0
      // instead of a negative intensity.
      return GetIntensity() * std::max(0.0f, 1.0f - distance / range);
    }
    case DECAY_QUADRATIC:
      XQFatalError(__FILE__, __LINE__, "Quadratic decay rate not yet supported.");
      return 0.0f;
    default:
      XQFatalError(__FILE__, __LINE__, "Unknown decay rate.");
      return 0.0f;
  }
}

float XQLightDefinition::DirectionalIntensity(const XQVector3& /*point*/) const {
  return GetIntensity();
}

float XQLightDefinition::SpotIntensity(const XQVector3& point) const {
  const float b = DecayedIntensity(point);
  const float p = GetPenumbra();
  if (p > 0.0f) {
    // The angle left between the point and the cone's edge. With cone 1, penumbra 0.2 and the
    // point 0.4 off the axis, e is 0.1 and the intensity is halved. The cone is not tested here
    // and e is negative past the edge, so ask Affects first.
    const float e = 0.5f * GetConeAngle() - AngleToAxis(point);
    if (p > e) return b * e / p;
  }
  return b;
}

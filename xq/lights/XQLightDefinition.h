#pragma once
// What the framework knows of a light: its type, colour, placement, cone and
// decay, and how much of it reaches a point.

#include <cstdint>

#include "xq/graphics2d/XQColour.h"
#include "xq/maths/XQVector3.h"

class QySgNode;

/// A light as the framework describes it. Types: 1 ambient, 2 directional,
/// 3 point, 4 spot. Decay rates: 0 none, 1 linear, 2 quadratic (not
/// supported). Angles are radians; the orientation is the Euler angles x
/// (pan), y (tilt), z (roll) of `XQMatrix4::SetFromEuler`, and the light's
/// axis is the at row of that matrix. The implementations hold their values
/// (`XQLight`) or read them from a set's light record
/// (`XQLightDefinitionForSets`); the geometry and intensity rules are
/// implemented here once. Main thread only.
class XQLightDefinition {
 public:
  enum Type : std::int32_t { TYPE_AMBIENT = 1, TYPE_DIRECTIONAL = 2, TYPE_POINT = 3, TYPE_SPOT = 4 };
  enum DecayRate : std::int32_t { DECAY_NONE = 0, DECAY_LINEAR = 1, DECAY_QUADRATIC = 2 };

  XQLightDefinition() = default;
  virtual ~XQLightDefinition() = default;
  XQLightDefinition(const XQLightDefinition&) = delete;
  XQLightDefinition& operator=(const XQLightDefinition&) = delete;

  virtual std::int32_t GetType() const = 0;
  virtual void SetType(std::int32_t type) = 0;
  /// The engine light this light places, if any (not owned).
  virtual QySgNode* GetEngineLight() const = 0;
  virtual void SetColour(const XQColour& colour) = 0;
  virtual XQColour GetColour() const = 0;
  virtual void SetRange(float range) = 0;
  virtual float GetRange() const = 0;
  virtual void SetIntensity(float intensity) = 0;
  virtual float GetIntensity() const = 0;
  /// Copies colour, intensity, placement (through `Set`), range, cone angle,
  /// penumbra, spot parameter and the high-priority flag, each through the
  /// other's getter and this light's setter. Type and decay rate stay.
  virtual void CopyFrom(const XQLightDefinition& other);
  virtual void SetPosition(const XQVector3& position) = 0;
  virtual void SetAngleX(float angle) = 0;
  virtual void SetAngleZ(float angle) = 0;
  virtual void SetAngleY(float angle) = 0;
  virtual void SetConeAngle(float angle) = 0;
  virtual void SetPenumbra(float penumbra) = 0;
  virtual void SetSpotParameter(float value) = 0;
  virtual void SetDecayRate(std::int32_t decayRate) = 0;
  /// `SetPosition`, `SetAngleX` (x), `SetAngleY` (y), `SetAngleZ` (z), in
  /// this order.
  virtual void Set(const XQVector3& position, float x, float y, float z);
  virtual XQVector3 GetPosition() const = 0;
  virtual float GetAngleX() const = 0;
  virtual float GetAngleZ() const = 0;
  virtual float GetAngleY() const = 0;
  /// The full cone angle.
  virtual float GetConeAngle() const = 0;
  virtual float GetPenumbra() const = 0;
  virtual float GetSpotParameter() const = 0;
  virtual std::int32_t GetDecayRate() const = 0;

  /// The angle between the light's axis and the direction from the light to
  /// the point (each normalised unless its length is at most 1e-7), the dot
  /// product clamped to [-1, 1].
  virtual float AngleToAxis(const XQVector3& point) const;
  /// `AngleToAxis` at most half the cone angle.
  virtual bool IsInCone(const XQVector3& point) const;
  /// The squared distance to the point at most the squared range.
  virtual bool IsInRange(const XQVector3& point) const;
  /// Ambient and directional lights always; point lights in range; spot
  /// lights in range and in the cone; any other type never.
  virtual bool Affects(const XQVector3& point) const;
  /// The intensity at the point by type; another type fails the assertion
  /// "0" and gives 0.
  virtual float IntensityAt(const XQVector3& point) const;
  /// Decay 0: range 1e10; 1: intensity x 1000; 2: sqrt(intensity x 1000 +
  /// 0.001); other rates leave the range.
  virtual void UpdateRangeFromIntensity();
  virtual bool IsHighPriority() const = 0;
  virtual void SetHighPriority(bool highPriority) = 0;
  virtual std::int32_t GetPriority() const = 0;
  /// The intensity.
  virtual float BaseIntensity(const XQVector3& point) const;
  /// Decay 0: the intensity; 1: intensity x max(0, 1 - distance / range),
  /// 0 on the light itself when the range is 0; 2: the fatal error
  /// "Quadratic decay rate not yet supported."; others: "Unknown decay
  /// rate." (0 when the reporter returns).
  virtual float DecayedIntensity(const XQVector3& point) const;
  /// The intensity.
  virtual float DirectionalIntensity(const XQVector3& point) const;
  /// The decayed intensity, faded linearly to 0 over the last `penumbra`
  /// radians inside the cone's edge.
  virtual float SpotIntensity(const XQVector3& point) const;
};

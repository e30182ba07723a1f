/*
 * Stores each property of a light in a plain field, so that the geometry and intensity rules of
 * the base class can work on it through the virtual getters. Setters store what they are given
 * without checking or clamping it, and changing one property leaves the others alone. In
 * particular, a new intensity does not move the range until UpdateRangeFromIntensity is called.
 */
#pragma once
// A light that holds every value itself.

#include "xq/lights/XQLightDefinition.h"

/// A light whose values are its own: range 1 and intensity 1 when made,
/// priority 0, no engine light (nothing in the framework attaches one).
class XQLight : public XQLightDefinition {
 public:
  XQLight() = default;

  std::int32_t GetType() const override { return m_type; }
  void SetType(std::int32_t type) override { m_type = type; }
  QySgNode* GetEngineLight() const override { return m_engineLight; }
  void SetColour(const XQColour& colour) override { m_colour = colour; }
  XQColour GetColour() const override { return m_colour; }
  void SetRange(float range) override { m_range = range; }
  float GetRange() const override { return m_range; }
  void SetIntensity(float intensity) override { m_intensity = intensity; }
  float GetIntensity() const override { return m_intensity; }
  void SetPosition(const XQVector3& position) override { m_position = position; }
  void SetAngleX(float angle) override { m_angleX = angle; }
  void SetAngleZ(float angle) override { m_angleZ = angle; }
  void SetAngleY(float angle) override { m_angleY = angle; }
  void SetConeAngle(float angle) override { m_coneAngle = angle; }
  void SetPenumbra(float penumbra) override { m_penumbra = penumbra; }
  void SetSpotParameter(float value) override { m_spotParameter = value; }
  void SetDecayRate(std::int32_t decayRate) override { m_decayRate = decayRate; }
  XQVector3 GetPosition() const override { return m_position; }
  float GetAngleX() const override { return m_angleX; }
  float GetAngleZ() const override { return m_angleZ; }
  float GetAngleY() const override { return m_angleY; }
  float GetConeAngle() const override { return m_coneAngle; }
  float GetPenumbra() const override { return m_penumbra; }
  float GetSpotParameter() const override { return m_spotParameter; }
  std::int32_t GetDecayRate() const override { return m_decayRate; }
  bool IsHighPriority() const override { return m_highPriority != 0; }
  void SetHighPriority(bool highPriority) override { m_highPriority = highPriority ? 1 : 0; }
  // Separate from the high-priority flag: SetHighPriority does not change this number.
  std::int32_t GetPriority() const override { return m_priority; }

 protected:
  QySgNode* m_engineLight = nullptr;
  float m_range = 1.0f;
  // 0 is none of the Type values. Until SetType is called, Affects is false for every point and
  // IntensityAt fails its assertion.
  std::int32_t m_type = 0;
  XQColour m_colour{0, 0, 0, 0};
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  float m_angleX = 0.0f;
  float m_angleZ = 0.0f;
  float m_angleY = 0.0f;
  // The full angle, in radians. IsInCone compares with half of it, so a spot light needs a cone
  // set before it covers more than its axis.
  float m_coneAngle = 0.0f;
  float m_intensity = 1.0f;
  float m_penumbra = 0.0f;
  float m_spotParameter = 0.0f;
  // DECAY_NONE: a new point light has the same intensity at any distance, and its range matters
  // only to Affects.
  std::int32_t m_decayRate = 0;
  std::int32_t m_highPriority = 0;
  // No method of this class writes it, so it stays 0 unless a derived class sets it.
  std::int32_t m_priority = 0;
};

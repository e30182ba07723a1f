#pragma once
// A light read from a light record of the loaded set.

#include "xq/lights/XQLightDefinition.h"

struct XQSetLight;

/// A light over one light record of a set's data: type, range, cone angle,
/// penumbra, spot parameter, decay rate and priority are the record's and do
/// not change (their setters do nothing); position, colour, intensity and
/// angles are taken from the record by `Init` and may change. Keeps a fade
/// level in [0, 1] that fades at 4 per second. Has no engine light. The
/// record is not owned and must outlive the binding. Main thread only.
class XQLightDefinitionForSets : public XQLightDefinition {
 public:
  /// Fade speed, in fade level per second.
  static constexpr float kFadeRate = 4.0f;

  XQLightDefinitionForSets() = default;

  /// Ambient (1) when not bound.
  std::int32_t GetType() const override;
  void SetType(std::int32_t /*type*/) override {}
  QySgNode* GetEngineLight() const override { return nullptr; }
  void SetColour(const XQColour& /*colour*/) override {}
  XQColour GetColour() const override { return m_colour; }
  void SetRange(float /*range*/) override {}
  float GetRange() const override;
  void SetIntensity(float intensity) override { m_intensity = intensity; }
  float GetIntensity() const override { return m_intensity; }
  void SetPosition(const XQVector3& position) override { m_position = position; }
  void SetAngleX(float angle) override { m_angleX = angle; }
  void SetAngleZ(float angle) override { m_angleZ = angle; }
  void SetAngleY(float angle) override { m_angleY = angle; }
  void SetConeAngle(float /*angle*/) override {}
  void SetPenumbra(float /*penumbra*/) override {}
  void SetSpotParameter(float /*value*/) override {}
  void SetDecayRate(std::int32_t /*decayRate*/) override {}
  XQVector3 GetPosition() const override { return m_position; }
  float GetAngleX() const override { return m_angleX; }
  float GetAngleZ() const override { return m_angleZ; }
  float GetAngleY() const override { return m_angleY; }
  float GetConeAngle() const override;
  float GetPenumbra() const override;
  float GetSpotParameter() const override;
  std::int32_t GetDecayRate() const override;
  bool IsHighPriority() const override { return m_highPriority != 0; }
  void SetHighPriority(bool highPriority) override { m_highPriority = highPriority ? 1 : 0; }
  std::int32_t GetPriority() const override;

  /// Binds to the record: position, colour (byte by byte), intensity and the
  /// angles (x = stored - pi, y = -stored, z = stored) from it; high
  /// priority when its priority is at least 128; fade level 1.
  virtual void Init(const XQSetLight* record);
  /// Takes the other's record, position, colour, intensity (through its
  /// `GetIntensity`), high-priority flag and angles; fade level 0.
  virtual void CopyFromDefinition(const XQLightDefinitionForSets& other);
  /// The intensity becomes the record's.
  virtual void ResetIntensity();
  virtual float GetFadeLevel() const { return m_cf; }
  virtual void SetFadeLevel(float level) { m_cf = level; }
  virtual bool IsRecord(const XQSetLight* record) const { return m_record == record; }
  virtual bool IsSameRecord(const XQLightDefinitionForSets& other) const {
    return m_record == other.m_record;
  }
  /// Whether the fade level is above 0.
  virtual bool IsFadedIn() const { return m_cf > 0.0f; }
  /// Fade level + 4 dt, at most 1; asserts "m_cf >= 0.0f".
  virtual void FadeIn(float dt);
  /// Fade level - 4 dt, at least 0; asserts "m_cf <= 1.0f".
  virtual void FadeOut(float dt);
  /// `FadeIn` when `in` is non-zero, else `FadeOut`.
  virtual void Fade(float dt, int in);

  const XQSetLight* GetRecord() const { return m_record; }

 private:
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  XQColour m_colour{0, 0, 0, 0};
  float m_intensity = 0.0f;
  float m_angleX = 0.0f;
  float m_angleZ = 0.0f;
  float m_angleY = 0.0f;
  const XQSetLight* m_record = nullptr;
  float m_cf = 1.0f;
  std::int32_t m_highPriority = 0;
};

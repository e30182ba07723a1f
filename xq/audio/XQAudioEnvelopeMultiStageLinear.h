#pragma once
// A piecewise linear envelope over shared control points.

#include <cstdint>

#include "xq/audio/XQAudioEnvelope.h"

class XQAudioEnvelopeMultiStageLinearDefinition;

/// Runs linearly from control point to control point of its definition
/// (counted; the envelope that drops the last reference deletes it). Main
/// thread only.
class XQAudioEnvelopeMultiStageLinear : public XQAudioEnvelope {
 public:
  XQAudioEnvelopeMultiStageLinear() = default;
  ~XQAudioEnvelopeMultiStageLinear() override;

  /// Shares the definition and adds a reference to it.
  std::unique_ptr<XQAudioEnvelope> Clone() const override;
  /// Segment (0, 1) from the gain of point 0 at time 0.
  void Start(float dt) override;
  /// Asserts "m_definition->GetNumControlPoints() >= 2" (and does nothing
  /// when refused).
  bool Advance(float dt) override;
  bool IsFinished() const override { return m_finished; }
  /// The time of the last control point; 0 without a definition.
  float GetDuration() const override;
  std::int32_t GetUserValue() const override;
  float GetGain() const override { return m_value; }
  float GetTime() const override { return m_time; }
  const char* GetTypeName() const override { return "msl"; }
  /// "control_points_time" and "control_points_value", one float array each.
  void WriteDefinition(const char* block, XQNamedDataStore* writer) const override;

  /// Takes `definition` (adding a reference) when it differs from the
  /// current one, and drops its reference to the previous one.
  void SetDefinition(XQAudioEnvelopeMultiStageLinearDefinition* definition);
  XQAudioEnvelopeMultiStageLinearDefinition* GetDefinition() const { return m_definition; }

 private:
  void ComputeSlope(std::int32_t a, std::int32_t b);

  XQAudioEnvelopeMultiStageLinearDefinition* m_definition = nullptr;
  std::int32_t m_start = 0;
  std::int32_t m_end = 1;
  float m_slope = 0.0f;
  float m_value = 0.0f;
  float m_time = 0.0f;
  bool m_finished = false;
};

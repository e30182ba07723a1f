#pragma once
// The quarter sine (or cosine) fade of the cues.

#include <cstdint>

#include "xq/audio/XQAudioEnvelope.h"

/// A quarter period of sine (type 0, rising) or cosine (type 1, falling)
/// scaled by the maximum gain and held within minimum..maximum, over a
/// duration; at its end it sits at the maximum (rising) or the minimum.
class XQAudioEnvelopeEqualPowerCurve : public XQAudioEnvelope {
 public:
  /// pi / 2 as the curve computes it.
  static constexpr double kHalfPi = 1.5707963705062866;
  enum CurveType : std::int32_t { CURVE_RISING_SINE = 0, CURVE_FALLING_COSINE = 1 };

  XQAudioEnvelopeEqualPowerCurve() = default;

  std::unique_ptr<XQAudioEnvelope> Clone() const override;
  /// Time 0, then `Advance` (dt).
  void Start(float dt) override;
  /// Another curve type is the fatal "Unknown curve type." (the value stays).
  bool Advance(float dt) override;
  bool IsFinished() const override { return m_duration <= m_time; }
  void SetDuration(float seconds) override { m_duration = seconds; }
  float GetGain() const override { return m_value; }
  const char* GetTypeName() const override { return "eqp"; }

  void SetCurveType(std::int32_t type) { m_curveType = type; }
  void SetMaximumGain(float gain) { m_maximumGain = gain; }
  void SetMinimumGain(float gain) { m_minimumGain = gain; }
  std::int32_t GetCurveType() const { return m_curveType; }
  float GetMaximumGain() const { return m_maximumGain; }
  float GetMinimumGain() const { return m_minimumGain; }
  /// The duration (the base's `GetDuration` stays -1).
  float GetCurveDuration() const { return m_duration; }
  float GetCurveTime() const { return m_time; }

 private:
  float m_time = 0.0f;
  float m_maximumGain = 1.0f;
  float m_minimumGain = 0.0f;
  float m_duration = 1.0f;
  std::int32_t m_curveType = CURVE_RISING_SINE;
  float m_value = 0.0f;
};

#pragma once
// A gain that follows its target at limited rates.

#include "xq/audio/XQAudioGainController.h"

/// Moves towards the target by at most the rise rate (0.8/s) upwards and the
/// fall rate (0.4/s) downwards, held within minimum..maximum (0..1).
class XQAudioGainControllerDampened : public XQAudioGainController {
 public:
  static constexpr float kRiseRate = 0.8f;
  static constexpr float kFallRate = 0.4f;

  XQAudioGainControllerDampened() = default;

  void Update(float target, float dt) override;
  void SetRiseRate(float rate) override { m_riseRate = rate; }
  void SetFallRate(float rate) override { m_fallRate = rate; }
  void SetMaximumGain(float gain) override { m_maximumGain = gain; }
  void SetMinimumGain(float gain) override { m_minimumGain = gain; }
  float GetGain() const override { return m_output; }

  float GetRiseRate() const { return m_riseRate; }
  float GetFallRate() const { return m_fallRate; }
  float GetMaximumGain() const { return m_maximumGain; }
  float GetMinimumGain() const { return m_minimumGain; }

 private:
  float m_current = 0.0f;
  float m_riseRate = kRiseRate;
  float m_fallRate = kFallRate;
  float m_maximumGain = 1.0f;
  float m_minimumGain = 0.0f;
  float m_output = 0.0f;
};

#pragma once
// Follows a target gain.

/// An abstract controller whose gain follows a target gain frame by frame
/// (the layers of music cues). Main thread only.
class XQAudioGainController {
 public:
  XQAudioGainController() = default;
  virtual ~XQAudioGainController() = default;
  XQAudioGainController(const XQAudioGainController&) = delete;
  XQAudioGainController& operator=(const XQAudioGainController&) = delete;

  virtual void Update(float target, float dt) = 0;
  /// Gain per second upwards and downwards.
  virtual void SetRiseRate(float rate) = 0;
  virtual void SetFallRate(float rate) = 0;
  virtual void SetMaximumGain(float gain) = 0;
  virtual void SetMinimumGain(float gain) = 0;
  virtual float GetGain() const = 0;
};

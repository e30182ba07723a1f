#pragma once
// A constant music layer gain.

#include "game/audio/ZORAudioGainEvaluator.h"

/// A constant gain (0.75 at construction).
class ZORAudioGainEvaluatorAlwaysOn : public ZORAudioGainEvaluator {
 public:
  ZORAudioGainEvaluatorAlwaysOn();

  void WriteParameters(XQAudioGainEvaluatorRecord& record) override;
  bool ReadParameters(const XQAudioGainEvaluatorRecord& record) override;
  /// Nothing: the gain stays.
  void Evaluate(float /*dt*/) override {}
  bool IsOfType(XQAudioGainEvaluator* other) override;

  /// The gain of an attenuation.
  void SetAttenuation(float dB);
};

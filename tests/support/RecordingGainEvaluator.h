#pragma once
// A gain evaluator with a set gain that records what the cues do with it.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/audio/XQAudioGainEvaluator.h"

/// Gives `SetGain`'s gain; of the same type as another of the same `kind`;
/// refers to `name`. Its record holds the kind as type, the gain, the
/// parameters and the hash of `name`. `Release` is counted (and logged into
/// `log` when given); the test owns the evaluator.
class RecordingGainEvaluator : public XQAudioGainEvaluator {
 public:
  explicit RecordingGainEvaluator(std::int32_t evaluatorKind = 0, float gain = 1.0f,
                                  std::string followed = "",
                                  std::vector<const RecordingGainEvaluator*>* releaseLog = nullptr);

  void WriteParameters(XQAudioGainEvaluatorRecord& record) override;
  bool ReadParameters(const XQAudioGainEvaluatorRecord& record) override;
  void Evaluate(float /*dt*/) override { ++evaluations; }
  void Release() override;
  bool RefersTo(const char* other) override;
  bool IsOfType(XQAudioGainEvaluator* other) override;

  std::int32_t kind;
  std::string name;
  float parameter1 = 0.0f;
  float parameter4 = 0.0f;
  int evaluations = 0;
  int releases = 0;
  std::vector<const RecordingGainEvaluator*>* log;
};

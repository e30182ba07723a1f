#pragma once
// Works out the gain of a music layer from the game's situation.

#include <cstdint>

class XQAudioGainEvaluatorRecord;
class XQRendererQy;

/// The base of the game's gain evaluators: each frame `Evaluate` works out a
/// gain, and the music layer it is given to follows the largest of its
/// evaluators. A cue gives an evaluator back through `Release`. Main thread
/// only.
class XQAudioGainEvaluator {
 public:
  XQAudioGainEvaluator() = default;
  virtual ~XQAudioGainEvaluator() = default;
  XQAudioGainEvaluator(const XQAudioGainEvaluator&) = delete;
  XQAudioGainEvaluator& operator=(const XQAudioGainEvaluator&) = delete;

  virtual void WriteParameters(XQAudioGainEvaluatorRecord& record) = 0;
  virtual bool ReadParameters(const XQAudioGainEvaluatorRecord& record) = 0;
  virtual void Evaluate(float dt) = 0;
  /// Gives the evaluator back to whoever allocated it.
  virtual void Release() = 0;
  /// True for an evaluator that follows the named object or location tag.
  virtual bool RefersTo(const char* /*name*/) { return false; }
  virtual bool IsOfType(XQAudioGainEvaluator* other) = 0;
  virtual void DebugDraw(XQRendererQy* /*renderer*/, std::uint32_t /*colour*/, std::int32_t /*layer*/) {}

  /// The gain while enabled, else 0.
  float GetGain() const { return m_enabled != 0 ? m_gain : 0.0f; }
  /// The gain whether enabled or not (what a saved game keeps).
  float GetStoredGain() const { return m_gain; }
  void SetGain(float gain) { m_gain = gain; }
  std::int32_t GetEnabled() const { return m_enabled; }
  void SetEnabled(std::int32_t enabled) { m_enabled = enabled; }

 private:
  float m_gain = 0.0f;
  std::int32_t m_enabled = 1;
};

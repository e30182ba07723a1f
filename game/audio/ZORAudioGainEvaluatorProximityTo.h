#pragma once
// A music layer gain that falls off with the player's distance from a point.

#include "game/audio/ZORAudioGainEvaluator.h"
#include "xq/maths/XQVector3.h"

class XQAudioGainEvaluatorRecord;
class XQLogicObject;
class XQRendererQy;

/// The near gain (0.99) within R - W of the target, falling linearly to the
/// far gain (0.001) at R, the far gain beyond. The kinds supply the target.
class ZORAudioGainEvaluatorProximityTo : public ZORAudioGainEvaluator {
 public:
  static constexpr float kNearGain = 0.99f;
  static constexpr float kFarGain = 0.001f;

  /// The gain at the player's distance from the target (unchanged while
  /// the player has no place in the set).
  void Evaluate(float dt) override;
  /// The gain at distance `d` from the target.
  float GainAt(float d) const;
  /// Moves the target to what the evaluator follows.
  virtual void UpdateTarget() = 0;

  void SetRadius(float radius) { m_radius = radius; }
  void SetFadeWidth(float width) { m_fadeWidth = width; }
  void SetNearGain(float gain) { m_nearGain = gain; }
  void SetFarGain(float gain) { m_farGain = gain; }
  void SetTarget(const XQVector3& target) { m_target = target; }
  float GetRadius() const { return m_radius; }
  float GetFadeWidth() const { return m_fadeWidth; }
  float GetNearGain() const { return m_nearGain; }
  float GetFarGain() const { return m_farGain; }
  float GetSpareParameter() const { return m_spare; }
  const XQVector3& GetTarget() const { return m_target; }

 protected:
  /// Where the player's logic object is; false without one in the set.
  static bool PlayerPosition(XQVector3& out);
  /// Where a logic object is; false for one without a place in the set.
  static bool ObjectPosition(XQLogicObject* object, XQVector3& out);
  explicit ZORAudioGainEvaluatorProximityTo(std::int32_t type) : ZORAudioGainEvaluator(type) {}
  /// Type, gain, enabled, the spare parameter (1), R (3), W (4), the hash.
  void WriteProximity(XQAudioGainEvaluatorRecord& record, std::uint32_t hash) const;
  /// Gain, enabled, spare, R and W, the near and far gains back to their
  /// defaults; false (nothing kept) when R or W is not finite.
  bool ReadProximity(const XQAudioGainEvaluatorRecord& record);
  /// The circles of R and R - W and a marker at the target, then `name` and
  /// "L<layer>" at the target on the screen.
  void DrawProximity(XQRendererQy* renderer, std::uint32_t colour, std::int32_t layer, const char* name);

 private:
  XQVector3 m_target{0.0f, 0.0f, 0.0f};
  float m_radius = 0.0f;
  float m_fadeWidth = 0.0f;
  float m_nearGain = kNearGain;
  float m_farGain = kFarGain;
  float m_spare = 0.0f;
};

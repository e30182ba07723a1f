#pragma once
// A music layer gain while the player does chosen things.

#include <cstdint>

#include "game/audio/ZORAudioGainEvaluator.h"

/// The active gain (1.0 at construction) while the player does one of the
/// activities of the activity mask, else 0. The mask that counts is the one
/// last given to the player (by `ReadParameters` or by the script function
/// that sets such an evaluator up), shared by every evaluator of this kind.
class ZORAudioGainEvaluatorIsPlayerActive : public ZORAudioGainEvaluator {
 public:
  ZORAudioGainEvaluatorIsPlayerActive();

  /// Gain, enabled, active gain (parameter 2) and mask (the name hash).
  void WriteParameters(XQAudioGainEvaluatorRecord& record) override;
  /// Reads them and gives the mask to the player.
  bool ReadParameters(const XQAudioGainEvaluatorRecord& record) override;
  void Evaluate(float dt) override;
  bool IsOfType(XQAudioGainEvaluator* other) override;

  void SetActiveGain(float gain) { m_activeGain = gain; }
  float GetActiveGain() const { return m_activeGain; }
  void SetActivityMask(std::uint32_t mask) { m_activityMask = mask; }
  std::uint32_t GetActivityMask() const { return m_activityMask; }

  /// The mask given to the player.
  static void GiveMaskToPlayer(std::uint32_t mask) { ms_playerMask = mask; }
  static std::uint32_t GetPlayerMask() { return ms_playerMask; }
  /// The player's activities under way, as mask bits (none until the player
  /// actor reports them).
  static std::uint32_t PlayerActivities() { return 0; }

 private:
  float m_activeGain = 1.0f;
  std::uint32_t m_activityMask = 0;
  static std::uint32_t ms_playerMask;
};

#pragma once
// A music layer gain while the player does chosen things.

#include <cstdint>

#include "game/audio/ZORAudioGainEvaluator.h"

/// The active gain (1.0 at construction) while the player does one of the
/// activities of the activity mask, else 0 (and 0 without a player). The
/// mask that counts is the one the player's body holds: the last given to it
/// (by `ReadParameters` or by the script function that sets such an
/// evaluator up), shared by every evaluator of this kind.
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

  /// Gives the mask to the player's body (the agile player of the game
  /// logic's player), which answers whether one of its activities is under
  /// way; nothing without one.
  static void GiveMaskToPlayer(std::uint32_t mask);

 private:
  float m_activeGain = 1.0f;
  std::uint32_t m_activityMask = 0;
};

#pragma once
// The game's gain evaluators of music layers.

#include <cstdint>

#include "xq/audio/XQAudioGainEvaluator.h"

class ZORAudioGainEvaluatorManager;
class ZORLogic;

/// The evaluator kinds, as saved games record them.
enum ZORAudioGainEvaluatorType : std::int32_t {
  ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT = 0,
  ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOCATION_TAG = 1,
  ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE = 2,
  ZOR_GAIN_EVALUATOR_ALWAYS_ON = 3,
  ZOR_GAIN_EVALUATOR_TYPES = 4,
};

/// The base of the game's four evaluator kinds: each knows its type, and a
/// cue gives it back to the evaluator manager (its pool) through `Release`.
/// Evaluators are made only by the manager at start-up. Main thread only.
class ZORAudioGainEvaluator : public XQAudioGainEvaluator {
 public:
  /// A new evaluator of `type` (0..3) over `logic`, which every evaluator
  /// then uses; type 4 or above is fatal ("Attempt to create unknown
  /// evaluator type."), a negative one too.
  static ZORAudioGainEvaluator* Create(std::int32_t type, ZORLogic* logic);

  /// Back to the manager's pool (nothing without a manager).
  void Release() override;
  bool IsOfType(XQAudioGainEvaluator* /*other*/) override { return false; }

  std::int32_t GetType() const { return m_type; }
  /// The manager evaluators are given back to (the manager sets itself).
  static ZORAudioGainEvaluatorManager* GetEvaluatorManager() { return ms_evaluatorManager; }
  static void SetEvaluatorManager(ZORAudioGainEvaluatorManager* manager) { ms_evaluatorManager = manager; }
  static ZORLogic* GetLogic() { return ms_logic; }

 protected:
  explicit ZORAudioGainEvaluator(std::int32_t type) : m_type(type) {}
  /// The type of another evaluator: 5 for one that is not the game's.
  static std::int32_t TypeOf(XQAudioGainEvaluator* other);

 private:
  std::int32_t m_type = 5;
  static ZORAudioGainEvaluatorManager* ms_evaluatorManager;
  static ZORLogic* ms_logic;
};

#pragma once
// The pool of the game's gain evaluators.

#include <array>
#include <cstdint>
#include <memory>

class ZORAudioGainEvaluator;
class ZORLogic;

/// Owns 40 evaluators of each of the four kinds, made once at start-up, and
/// lends them out: the script functions and the music restore take one, a
/// cue gives it back. Owned by the game application. Main thread only.
class ZORAudioGainEvaluatorManager {
 public:
  static constexpr std::int32_t kTypes = 4;
  static constexpr std::int32_t kPerType = 40;
  static constexpr std::int32_t kEvaluators = kTypes * kPerType;

  /// No evaluators yet; evaluators are given back to this manager.
  ZORAudioGainEvaluatorManager();
  ~ZORAudioGainEvaluatorManager();
  ZORAudioGainEvaluatorManager(const ZORAudioGainEvaluatorManager&) = delete;
  ZORAudioGainEvaluatorManager& operator=(const ZORAudioGainEvaluatorManager&) = delete;

  /// 40 evaluators of each type over `logic`, all free.
  void CreateEvaluators(ZORLogic* logic);
  /// The first free evaluator of `type` (asserts "m_evaluatorsCreated");
  /// none when all 40 are lent out or the type is not one of 0..3.
  ZORAudioGainEvaluator* AllocateEvaluator(std::int32_t type);
  /// Frees every slot that holds the evaluator (asserts "m_evaluatorsCreated").
  void ReleaseEvaluator(ZORAudioGainEvaluator* evaluator);

  bool AreEvaluatorsCreated() const { return m_evaluatorsCreated; }
  ZORAudioGainEvaluator* GetEvaluator(std::int32_t slot) const {
    return m_evaluators[static_cast<std::size_t>(slot)].get();
  }
  bool IsFree(std::int32_t slot) const { return m_free[static_cast<std::size_t>(slot)]; }

 private:
  std::array<std::unique_ptr<ZORAudioGainEvaluator>, kEvaluators> m_evaluators;
  std::array<bool, kEvaluators> m_free{};
  bool m_evaluatorsCreated = false;
};

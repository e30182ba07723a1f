/*
 * Lends evaluators from one flat array in which each type owns a run of neighbouring slots, with a
 * parallel array of free flags. `CreateEvaluators` must run before any is lent or given back.
 * Lending and returning only flip a flag, so no evaluator is built or deleted in between.
 */
#include "game/audio/ZORAudioGainEvaluatorManager.h"

#include "game/audio/ZORAudioGainEvaluator.h"
#include "xq/util/XQFatalError.h"

ZORAudioGainEvaluatorManager::ZORAudioGainEvaluatorManager() {
  ZORAudioGainEvaluator::SetEvaluatorManager(this);
}

ZORAudioGainEvaluatorManager::~ZORAudioGainEvaluatorManager() {
  for (auto& evaluator : m_evaluators) evaluator.reset();
  // A manager made later may have registered itself since; its registration must survive this
  // one's end.
  if (ZORAudioGainEvaluator::GetEvaluatorManager() == this)
    ZORAudioGainEvaluator::SetEvaluatorManager(nullptr);
}

void ZORAudioGainEvaluatorManager::CreateEvaluators(ZORLogic* logic) {
  for (std::int32_t type = 0; type < kTypes; ++type) {
    for (std::int32_t i = 0; i < kPerType; ++i) {
      // Type 2, index 17 gives slot 2 * 40 + 17 = 97.
      const auto slot = static_cast<std::size_t>(type) * kPerType + static_cast<std::size_t>(i);
      m_evaluators[slot].reset(ZORAudioGainEvaluator::Create(type, logic));
      m_free[slot] = true;
    }
  }
  m_evaluatorsCreated = true;
}

ZORAudioGainEvaluator* ZORAudioGainEvaluatorManager::AllocateEvaluator(std::int32_t type) {
  XQ_ASSERT(m_evaluatorsCreated);
  // The type may come from a saved game: only the four kinds have slots.
  if (!m_evaluatorsCreated || type < 0 || type >= kTypes) return nullptr;
  for (std::int32_t i = 0; i < kPerType; ++i) {
    const auto slot = static_cast<std::size_t>(type) * kPerType + static_cast<std::size_t>(i);
    if (!m_free[slot]) continue;
    m_free[slot] = false;
    // The evaluator keeps whatever its last borrower set, so the new one must set all it relies
    // on.
    return m_evaluators[slot].get();
  }
  return nullptr;
}

void ZORAudioGainEvaluatorManager::ReleaseEvaluator(ZORAudioGainEvaluator* evaluator) {
  XQ_ASSERT(m_evaluatorsCreated);
  for (std::size_t slot = 0; slot < m_evaluators.size(); ++slot) {
    if (m_evaluators[slot].get() == evaluator) m_free[slot] = true;
  }
}

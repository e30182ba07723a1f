/*
 * Makes the game's gain evaluators by type number and routes their release back to the manager.
 * The manager and the logic are static, so all evaluators share them, and a manager has to be set
 * before Release has any effect.
 */
#include "game/audio/ZORAudioGainEvaluator.h"

#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"
#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLocationTag.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"
#include "xq/util/XQFatalError.h"

ZORAudioGainEvaluatorManager* ZORAudioGainEvaluator::ms_evaluatorManager = nullptr;
ZORLogic* ZORAudioGainEvaluator::ms_logic = nullptr;

ZORAudioGainEvaluator* ZORAudioGainEvaluator::Create(std::int32_t type, ZORLogic* logic) {
  // Stored before the type is examined, so even an unknown type replaces the logic that existing
  // evaluators see.
  ms_logic = logic;
  switch (type) {
    case ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT:
      return new ZORAudioGainEvaluatorProximityToLogicObject();
    case ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOCATION_TAG:
      return new ZORAudioGainEvaluatorProximityToLocationTag();
    case ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE:
      return new ZORAudioGainEvaluatorIsPlayerActive();
    case ZOR_GAIN_EVALUATOR_ALWAYS_ON:
      return new ZORAudioGainEvaluatorAlwaysOn();
    default:
      XQFatalError(__FILE__, __LINE__, "Attempt to create unknown evaluator type.");
      return nullptr;
  }
}

void ZORAudioGainEvaluator::Release() {
  // The evaluator does not delete itself; the manager decides what becomes of it.
  if (ms_evaluatorManager) ms_evaluatorManager->ReleaseEvaluator(this);
}

std::int32_t ZORAudioGainEvaluator::TypeOf(XQAudioGainEvaluator* other) {
  auto* game = dynamic_cast<ZORAudioGainEvaluator*>(other);
  // A null pointer also fails the cast and gives 5, which lies outside the creatable types 0 to 3.
  return game ? game->GetType() : 5;
}

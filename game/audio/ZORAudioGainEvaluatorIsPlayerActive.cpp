/*
 * Sets the gain from what the player's body reports, looking the body up afresh on each
 * evaluation, so no pointer to it is kept between calls. The body tests its own copy of the mask,
 * so `ReadParameters` both stores the mask and hands it over; `SetActivityMask` alone does not
 * reach the body.
 */
#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"

namespace {

// The body of the game logic's player, or null.
ZORActorAgilePlayer* PlayerBody() {
  ZORLogic* logic = ZORAudioGainEvaluator::GetLogic();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  ZORLogicObjectActorPlayer* player = core ? core->GetPlayerActor() : nullptr;
  // The cast also gives null for a graphic object of another class, so callers need one null test
  // for the whole chain.
  return player ? dynamic_cast<ZORActorAgilePlayer*>(player->GetGraphicObject()) : nullptr;
}

}  // namespace

void ZORAudioGainEvaluatorIsPlayerActive::GiveMaskToPlayer(std::uint32_t mask) {
  if (ZORActorAgilePlayer* body = PlayerBody()) body->SetActivityDefinitionMask(mask);
}

ZORAudioGainEvaluatorIsPlayerActive::ZORAudioGainEvaluatorIsPlayerActive()
    : ZORAudioGainEvaluator(ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE) {}

void ZORAudioGainEvaluatorIsPlayerActive::WriteParameters(XQAudioGainEvaluatorRecord& record) {
  record.SetType(GetType());
  record.SetGain(GetStoredGain());
  record.SetEnabled(GetEnabled());
  record.SetParameter2(m_activeGain);
  record.SetNameHash(m_activityMask);
}

bool ZORAudioGainEvaluatorIsPlayerActive::ReadParameters(const XQAudioGainEvaluatorRecord& record) {
  SetGain(record.GetGain());
  SetEnabled(record.GetEnabled());
  m_activeGain = record.GetParameter2();
  record.GetNameHash(m_activityMask);
  GiveMaskToPlayer(m_activityMask);
  return true;
}

void ZORAudioGainEvaluatorIsPlayerActive::Evaluate(float /*dt*/) {
  const ZORActorAgilePlayer* body = PlayerBody();
  // This overwrites the stored gain, so a gain restored from a record lasts only until the next
  // evaluation.
  SetGain(body && body->IsActivityActive() ? m_activeGain : 0.0f);
}

bool ZORAudioGainEvaluatorIsPlayerActive::IsOfType(XQAudioGainEvaluator* other) {
  return TypeOf(other) == ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE;
}

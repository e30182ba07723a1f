#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"

#include "xq/audio/XQAudioGainEvaluatorRecord.h"

std::uint32_t ZORAudioGainEvaluatorIsPlayerActive::ms_playerMask = 0;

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
  SetGain((PlayerActivities() & ms_playerMask) != 0 ? m_activeGain : 0.0f);
}

bool ZORAudioGainEvaluatorIsPlayerActive::IsOfType(XQAudioGainEvaluator* other) {
  return TypeOf(other) == ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE;
}

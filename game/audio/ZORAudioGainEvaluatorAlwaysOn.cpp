/*
 * Holds one gain that evaluation leaves alone: it comes from the constructor, a record or a
 * decibel value, and the record carries it out and back.
 */
#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"

#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/maths/XQMaths.h"

ZORAudioGainEvaluatorAlwaysOn::ZORAudioGainEvaluatorAlwaysOn()
    : ZORAudioGainEvaluator(ZOR_GAIN_EVALUATOR_ALWAYS_ON) {
  SetGain(0.75f);
}

void ZORAudioGainEvaluatorAlwaysOn::WriteParameters(XQAudioGainEvaluatorRecord& record) {
  record.SetType(GetType());
  // The stored gain goes out beside the enabled flag, so a disabled evaluator keeps its level
  // across a round trip.
  record.SetGain(GetStoredGain());
  record.SetEnabled(GetEnabled());
}

bool ZORAudioGainEvaluatorAlwaysOn::ReadParameters(const XQAudioGainEvaluatorRecord& record) {
  SetGain(record.GetGain());
  SetEnabled(record.GetEnabled());
  return true;
}

bool ZORAudioGainEvaluatorAlwaysOn::IsOfType(XQAudioGainEvaluator* other) {
  return TypeOf(other) == ZOR_GAIN_EVALUATOR_ALWAYS_ON;
}

void ZORAudioGainEvaluatorAlwaysOn::SetAttenuation(float dB) {
  SetGain(XQDecibelsToGain(dB));
}

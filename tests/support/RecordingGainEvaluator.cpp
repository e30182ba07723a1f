/*
 * Implements a gain evaluator whose state is public, so a test can set it up directly and then
 * look at what was done with it. Writing and reading pass most of that state through a record.
 */
#include "tests/support/RecordingGainEvaluator.h"

#include <utility>

#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQStringFunctions.h"

RecordingGainEvaluator::RecordingGainEvaluator(std::int32_t evaluatorKind, float gain, std::string followed,
                                               std::vector<const RecordingGainEvaluator*>* releaseLog)
    : kind(evaluatorKind), name(std::move(followed)), log(releaseLog) {
  SetGain(gain);
}

void RecordingGainEvaluator::WriteParameters(XQAudioGainEvaluatorRecord& record) {
  record.SetType(kind);
  record.SetGain(GetGain());
  record.SetParameter1(parameter1);
  record.SetParameter4(parameter4);
  // An empty name is stored as 0 without hashing.
  record.SetNameHash(name.empty() ? 0u : XQHashStr::Hash(name.c_str()));
  record.SetEnabled(GetEnabled());
}

bool RecordingGainEvaluator::ReadParameters(const XQAudioGainEvaluatorRecord& record) {
  // The name is left as it was, since the record carries only its hash.
  kind = record.GetType();
  SetGain(record.GetGain());
  parameter1 = record.GetParameter1();
  parameter4 = record.GetParameter4();
  SetEnabled(record.GetEnabled());
  return true;
}

void RecordingGainEvaluator::Release() {
  ++releases;
  // Nothing is deleted, so one evaluator can be released and logged several times.
  if (log) log->push_back(this);
}

bool RecordingGainEvaluator::RefersTo(const char* other) {
  return other && !name.empty() && XQStringsEqualNoCase(name.c_str(), other);
}

bool RecordingGainEvaluator::IsOfType(XQAudioGainEvaluator* other) {
  // The cast gives null for a null pointer or another class, and the answer is then false.
  auto* recording = dynamic_cast<RecordingGainEvaluator*>(other);
  return recording && recording->kind == kind;
}

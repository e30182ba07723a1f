/*
 * Runs the music cues on top of the general cue system: it prepares silent streams, passes layer
 * settings to a cue's gain controllers and hands gain evaluators to cues. Requests by cue name go
 * through FindCue, after the layer number has been checked, and do nothing to a cue that is not
 * found. For the saved game it picks the current looping cue and lets that cue describe itself.
 */
#include "xq/audio/XQAudioMusicSystem.h"

#include <span>

#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioGainController.h"
#include "xq/audio/XQAudioGainEvaluator.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioStreamManager.h"
#include "xq/maths/XQMaths.h"
#include "xq/util/XQFatalError.h"

namespace {

// Asserts on a bad layer and also returns the verdict, so callers still turn back when the fatal
// reporter returns.
bool CheckMusicLayer(std::int32_t substream) {
  XQ_ASSERT(substream < XQAudioCue::MAX_SUBSTREAMS);
  XQ_ASSERT(substream >= 0);
  return substream >= 0 && substream < XQAudioCue::MAX_SUBSTREAMS;
}

}  // namespace

XQAudioMusicSystem::XQAudioMusicSystem(std::int32_t streamCount) : m_streamCount(streamCount) {
  SetStreamManager(std::make_unique<XQAudioStreamManager>(streamCount, kIdleTime, kPreparedIdleTime));
  // Eight streams, for example, allow seven cues.
  SetCueLimit(streamCount - 1);
  // Must come before the master gain, which copies the default. Called from a constructor, it runs
  // this class's version even in a derived object.
  ResetDefaultGain();
  SetMasterGain(GetDefaultGain());
}

XQAudioMusicSystem::~XQAudioMusicSystem() = default;

void XQAudioMusicSystem::ResetDefaultGain() {
  SetDefaultGain(XQDecibelsToGain(0.0f));
}

void XQAudioMusicSystem::PrepareCue(const char* name, const char* fileName, std::int32_t layers) {
  if (AtCueLimit()) return;
  XQ_ASSERT(GetStreamManager());
  if (!GetStreamManager()) return;
  // Set ahead of Prepare, which takes no gain of its own, so that the new stream starts silent.
  GetStreamManager()->SetInitialGain(0.0f);
  GetStreamManager()->Prepare(name, fileName, 1, 8, 8, layers, kStreamCategory);
}

// Null for a refused layer, an unknown name or a cue without controllers; the four setters then do
// nothing. The layer is checked first, so a bad one asserts even when no cue has the name.
XQAudioGainController* XQAudioMusicSystem::FindController(const char* name, std::int32_t layer) const {
  if (!CheckMusicLayer(layer)) return nullptr;
  XQAudioCue* cue = FindCue(name);
  return cue ? cue->GetGainController(layer) : nullptr;
}

// The dB value is an attenuation: 0 gives gain 1.0, 3 about 0.708 and 6 about 0.501.
void XQAudioMusicSystem::SetLayerMaximumGain(const char* name, std::int32_t layer, float dB) {
  if (XQAudioGainController* controller = FindController(name, layer))
    controller->SetMaximumGain(XQDecibelsToGain(dB));
}

void XQAudioMusicSystem::SetLayerMinimumGain(const char* name, std::int32_t layer, float dB) {
  if (XQAudioGainController* controller = FindController(name, layer))
    controller->SetMinimumGain(XQDecibelsToGain(dB));
}

void XQAudioMusicSystem::SetLayerRiseRate(const char* name, std::int32_t layer, float rate) {
  if (XQAudioGainController* controller = FindController(name, layer)) controller->SetRiseRate(rate);
}

void XQAudioMusicSystem::SetLayerFallRate(const char* name, std::int32_t layer, float rate) {
  if (XQAudioGainController* controller = FindController(name, layer)) controller->SetFallRate(rate);
}

void XQAudioMusicSystem::AddGainEvaluator(const char* name, std::int32_t layer,
                                          XQAudioGainEvaluator* evaluator) {
  if (!evaluator) return;
  XQAudioCue* cue = CheckMusicLayer(layer) ? FindCue(name) : nullptr;
  if (!cue) {
    // The caller has handed the evaluator over, so on this path it must be released here and not
    // used by the caller again.
    evaluator->Release();
    return;
  }
  cue->AddGainEvaluator(evaluator, layer, -1);
}

// The name is the one the evaluators follow, such as a door's, not a cue's. It goes to each
// playing cue; scheduled cues are not asked.
void XQAudioMusicSystem::SetEvaluatorsEnabled(const char* name, std::int32_t enabled) {
  for (std::int32_t i = 0; i < GetPlayingCount(); ++i) GetPlayingCue(i)->SetEvaluatorsEnabled(name, enabled);
}

XQAudioCue* XQAudioMusicSystem::GetCurrentCue() const {
  // Scheduled cues come first, so during a change of music the track about to start is reported,
  // not the one still playing. One-shot cues are passed over in both lists.
  for (std::int32_t i = 0; i < GetScheduledCount(); ++i) {
    if (GetScheduledCue(i)->GetPlayMode() == PLAY_MODE_LOOPING) return GetScheduledCue(i);
  }
  for (std::int32_t i = 0; i < GetPlayingCount(); ++i) {
    if (GetPlayingCue(i)->GetPlayMode() == PLAY_MODE_LOOPING) return GetPlayingCue(i);
  }
  return nullptr;
}

bool XQAudioMusicSystem::GetCurrentMusicState(XQAudioCueSaveState& state) const {
  XQAudioCue* cue = GetCurrentCue();
  if (!cue) return false;
  cue->GetSaveState(state);
  return true;
}

bool XQAudioMusicSystem::GetCurrentMusicState(unsigned char (&record)[kMusicStateSize]) {
  // The header only forward-declares the state class and repeats its size as a number; this ties
  // the two together.
  static_assert(kMusicStateSize == XQAudioCueSaveState::kSize);
  XQAudioCueSaveState state;
  if (!GetCurrentMusicState(state)) return false;
  state.Write(std::span<std::uint8_t, XQAudioCueSaveState::kSize>(record));
  return true;
}

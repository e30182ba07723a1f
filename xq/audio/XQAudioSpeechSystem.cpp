/*
 * Sets up a cue system for speech with its own stream pool, cue limit and gain, and turns each
 * accepted play request into a scheduled one-shot cue.
 */
#include "xq/audio/XQAudioSpeechSystem.h"

#include <memory>

#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioStreamManager.h"
#include "xq/maths/XQMaths.h"

XQAudioSpeechSystem::XQAudioSpeechSystem() {
  SetStreamManager(std::make_unique<XQAudioStreamManager>(kStreams, kIdleTime, kPreparedIdleTime));
  SetCueLimit(kCueLimit);
  // Has to precede the master gain, which copies the default; inside a constructor the virtual
  // call runs this class's version.
  ResetDefaultGain();
  SetMasterGain(GetDefaultGain());
}

XQAudioSpeechSystem::~XQAudioSpeechSystem() = default;

void XQAudioSpeechSystem::ResetDefaultGain() {
  SetDefaultGain(XQDecibelsToGain(kDefaultAttenuation));
}

void XQAudioSpeechSystem::PrepareSpeech(const char* name, const char* fileName) {
  PrepareCue(name, fileName, 0, 8, 8, 1, kStreamCategory);
}

void XQAudioSpeechSystem::PlaySpeech(const char* name, const char* fileName, float streamParameter,
                                     float duration) {
  if (AtCueLimit() || FindCue(name)) {
    // The name is tested first because the manager's look-up treats an empty one as fatal. The
    // result is ignored, since a line that was never prepared has nothing to give back.
    if (GetStreamManager() && name && *name) GetStreamManager()->Release(name);
    return;
  }
  auto cue = std::make_unique<XQAudioCue>(name, fileName, 4, PLAY_MODE_ONE_SHOT, 1, nullptr, 0.0f);
  cue->SetVolume(GetFadeGain() * GetMasterGain());
  cue->SetStreamParameter(streamParameter);
  cue->SetAutoStop(duration > 0.0f);
  if (duration > 0.0f) cue->SetAutoStopTime(duration);
  Schedule(std::move(cue));
  Update(0.0f);
}

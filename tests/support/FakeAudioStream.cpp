/*
 * Runs a stream as a small state machine: `Play` arms it, `Update` starts and ends it, and
 * `GetStatus` translates the state into the framework's codes. Played time grows only in `Update`,
 * while the position grows only when read.
 */
#include "tests/support/FakeAudioStream.h"

#include <utility>

#include "tests/support/FakeXQAudioManager.h"

FakeAudioStream::FakeAudioStream(FakeXQAudioManager* ownerManager, std::string fileName,
                                 std::int32_t layerCount, float gain, std::int32_t audioCategory)
    : owner(ownerManager), file(std::move(fileName)), layers(layerCount), category(audioCategory) {
  // A count of 0 or less still gets one substream, though `layers` keeps the number given.
  SetSubstreamCount(layerCount <= 0 ? 1 : layerCount);
  gains.fill(gain);
}

FakeAudioStream::~FakeAudioStream() {
  if (owner) owner->Forget(this);
}

bool FakeAudioStream::Play() {
  ++plays;
  state = kStarting;
  return true;
}

void FakeAudioStream::Update(float dt) {
  if (state == kStarting && !neverStarts) {
    state = kPlaying;
    // The update that starts the stream adds no played time.
    return;
  }
  if (state != kPlaying) return;
  played += dt;
  if (length >= 0.0f && played >= length) {
    if (playMode == PLAY_MODE_LOOPING) {
      // Drops the overshoot: with length 2, reaching 2.2 restarts at 0, not 0.2.
      played = 0.0f;
    } else {
      state = kStopped;
    }
  }
}

bool FakeAudioStream::Stop() {
  ++stops;
  state = kStopped;
  played = 0.0f;
  return true;
}

bool FakeAudioStream::Pause() {
  ++pauses;
  if (state == kPlaying || state == kStarting) state = kPaused;
  return true;
}

void FakeAudioStream::SetPosition(std::int32_t /*position*/) {
  ++rewinds;
}

std::int32_t FakeAudioStream::GetPosition() {
  if (state == kPlaying && !stalled) return ++position;
  return stalled ? 0 : position;
}

void FakeAudioStream::SetGain(float gain, std::int32_t layer) {
  for (std::int32_t i = 0; i < MAX_SUBSTREAMS; ++i) {
    // A negative layer sets all the gains.
    if (layer < 0 || layer == i) gains[static_cast<std::size_t>(i)] = gain;
  }
}

std::int32_t FakeAudioStream::GetStatus() {
  switch (state) {
    case kStarting:
      return STREAMSTATUS_OPENING;
    case kPlaying:
      return STREAMSTATUS_PLAYING;
    case kPaused:
      return STREAMSTATUS_PAUSED;
    default:
      return STREAMSTATUS_STOPPED;
  }
}

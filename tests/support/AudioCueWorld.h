#pragma once
// A framework platform whose audio manager makes scripted streams, for the
// tests of the stream manager, the cues and the cue systems.

#include "tests/support/FakeAudioStream.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

/// The throwing fatal reporter, a `FakeXQPlatform` (sleeps counted, never
/// slept) and a `FakeXQAudioManager` as its audio system's manager. Declare
/// it before the systems under test, so that they go first.
class AudioCueWorld {
 public:
  AudioCueWorld();
  ~AudioCueWorld();
  AudioCueWorld(const AudioCueWorld&) = delete;
  AudioCueWorld& operator=(const AudioCueWorld&) = delete;

  ScopedThrowingFatalReporter fatal;
  FakeXQPlatform platform;
  FakeXQAudioManager manager;
};

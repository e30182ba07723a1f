/*
 * Hooks the fake manager into the audio system, unhooking it before destruction.
 */
#include "tests/support/AudioCueWorld.h"

#include "xq/audio/XQAudioSystem.h"

AudioCueWorld::AudioCueWorld() {
  platform.GetAudioSystem()->SetAudioManager(&manager);
}

AudioCueWorld::~AudioCueWorld() {
  platform.GetAudioSystem()->SetAudioManager(nullptr);
}

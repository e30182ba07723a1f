#pragma once
// The sound output on SDL2 audio.

#include <memory>

#include "platform/DebugOutput.h"
#include "platform/SoundOutput.h"

namespace platform {

/// The mixer played through SDL's audio device at 44.1 kHz, 16-bit stereo
/// (SDL's callback mixes). When SDL's audio cannot start or no device
/// opens, the mixer runs into the null sink on the real clock instead, and
/// one line of `log` says so, with SDL's reason. Nothing reaches the
/// terminal: ALSA's library, which reports a missing sound card there line by
/// line, is told to keep quiet. Never null.
std::unique_ptr<SoundOutput> CreateSdlSoundOutput(DebugOutput& log);

}  // namespace platform

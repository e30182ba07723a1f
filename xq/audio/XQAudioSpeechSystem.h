#pragma once
// The player of spoken lines.

#include "xq/audio/XQAudioSubsystem.h"

/// Plays the spoken lines of the game; made by the game application and
/// registered with the platform's audio system. Main thread only.
class XQAudioSpeechSystem : public XQAudioSubsystem {
 public:
  XQAudioSpeechSystem() = default;
};

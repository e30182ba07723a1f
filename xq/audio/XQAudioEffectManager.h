#pragma once
// The player of short sound effects by name.

#include "xq/audio/XQAudioSubsystem.h"

/// Plays short sound effects by name from pools of clones. Main thread only.
class XQAudioEffectManager : public XQAudioSubsystem {
 public:
  /// The attenuation (dB) the effect manager applies before turning it into
  /// a gain: 1.5 dB less below 6 dB, 2.5 dB less below 10 dB, else 3.3 dB
  /// less; never below 0.
  static float CorrectAttenuation(float dB);
};

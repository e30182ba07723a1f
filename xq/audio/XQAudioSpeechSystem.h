#pragma once
// The player of spoken lines.

#include <cstdint>

#include "xq/audio/XQAudioCueSystem.h"

/// Plays the spoken lines of the game (one layer, quick fades, at most 4
/// cues over 5 streams) and tells the audio system while speech plays, so
/// that music and effects are ducked. Made by the game application and
/// registered with the platform's audio system. Main thread only.
class XQAudioSpeechSystem : public XQAudioCueSystem {
 public:
  static constexpr std::int32_t kStreams = 5;
  static constexpr float kIdleTime = 0.1f;
  static constexpr float kPreparedIdleTime = 3.0f;
  static constexpr std::int32_t kCueLimit = 4;
  static constexpr float kDefaultAttenuation = 3.0f;
  static constexpr std::int32_t kStreamCategory = 3;

  XQAudioSpeechSystem();
  ~XQAudioSpeechSystem() override;

  /// Default gain of 3 dB.
  void ResetDefaultGain() override;
  const char* GetSystemName() const override { return "XQAudioSpeechSystem"; }
  std::int32_t GetStreamCategory() const override { return kStreamCategory; }

  /// Prepares the stream of a line; nothing at the cue limit.
  void PrepareSpeech(const char* name, const char* fileName);
  /// Plays a line once (cut after `duration` seconds when above 0); below
  /// the cue limit and for a name no cue has, else its preparation is undone
  /// and nothing plays.
  void PlaySpeech(const char* name, const char* fileName, float streamParameter, float duration);
  /// True while a line plays.
  bool IsSpeaking() const { return GetPlayingCount() > 0; }
};

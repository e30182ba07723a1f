#pragma once
// The player of the music streams.

#include <cstddef>
#include <cstdint>

#include "xq/audio/XQAudioCueSystem.h"

class XQAudioCueSaveState;
class XQAudioGainController;
class XQAudioGainEvaluator;

/// Plays the game's music: layered tracks of up to four layers whose layer
/// gains follow gain evaluators, ordinary and background cues; reports the
/// current music for the saved game. Made by the game application with its
/// number of streams (one fewer cues) and registered with the platform's
/// audio system. Main thread only.
class XQAudioMusicSystem : public XQAudioCueSystem {
 public:
  /// Seconds before a checked-in stream, and a prepared one never played,
  /// are freed.
  static constexpr float kIdleTime = 1.0f;
  static constexpr float kPreparedIdleTime = 60.0f;
  static constexpr std::int32_t kStreamCategory = 1;

  explicit XQAudioMusicSystem(std::int32_t streamCount);
  ~XQAudioMusicSystem() override;

  /// Default gain of 0 dB.
  void ResetDefaultGain() override;
  const char* GetSystemName() const override { return "XQAudioMusicSystem"; }
  std::int32_t GetStreamCategory() const override { return kStreamCategory; }

  std::int32_t GetStreamCount() const { return m_streamCount; }

  /// Prepares a music stream, silent until its cue plays; nothing at the
  /// cue limit.
  void PrepareCue(const char* name, const char* fileName, std::int32_t layers);
  /// Limits, as attenuations in dB, and rates (gain per second) of a layer
  /// of the cue of that name (playing first, then scheduled); ignored for a
  /// name no cue has and by cues without layer controllers (types but 0).
  /// The layer asserts "substream < XQAudioCue::MAX_SUBSTREAMS" and
  /// "substream >= 0", then against the cue's own layers.
  void SetLayerMaximumGain(const char* name, std::int32_t layer, float dB);
  void SetLayerMinimumGain(const char* name, std::int32_t layer, float dB);
  void SetLayerRiseRate(const char* name, std::int32_t layer, float rate);
  void SetLayerFallRate(const char* name, std::int32_t layer, float rate);
  /// Gives `evaluator` to a layer of the cue of that name (first free
  /// slot); with no such cue (or a refused layer) it is given back at once.
  void AddGainEvaluator(const char* name, std::int32_t layer, XQAudioGainEvaluator* evaluator);
  void SetEvaluatorsEnabled(const char* name, std::int32_t enabled);
  /// The first scheduled looping cue, else the first playing one, else null.
  XQAudioCue* GetCurrentCue() const;

  /// Bytes of the current-music record that saved games keep.
  static constexpr std::size_t kMusicStateSize = 1448;
  /// Fills `state` from the current cue and answers true; false (the state
  /// untouched) while no looping cue is current.
  bool GetCurrentMusicState(XQAudioCueSaveState& state) const;
  /// The same, written as the saved record's bytes (the saved game's form).
  virtual bool GetCurrentMusicState(unsigned char (&record)[kMusicStateSize]);

 private:
  XQAudioGainController* FindController(const char* name, std::int32_t layer) const;

  std::int32_t m_streamCount;
};

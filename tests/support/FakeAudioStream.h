#pragma once
// A scripted framework stream for the cue tests: no sound, a clock of its own.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xq/audio/XQAudioStream.h"

class FakeXQAudioManager;

/// A stream that starts playing at the first update after `Play` (unless
/// `neverStarts`), plays `length` seconds (endless below 0; a looping one
/// starts over) and then stops. Its position moves on at every read while it
/// plays, unless `stalled`. Records the calls and the layer gains.
class FakeAudioStream : public XQAudioStream {
 public:
  enum State { kStopped, kStarting, kPlaying, kPaused };

  FakeAudioStream(FakeXQAudioManager* owner, std::string file, std::int32_t layers, float gain,
                  std::int32_t category);
  ~FakeAudioStream() override;

  void Close() override { ++closes; }
  bool Play() override;
  void Update(float dt) override;
  bool Stop() override;
  bool Pause() override;
  void SetPosition(std::int32_t position) override;
  std::int32_t GetPosition() override;
  void SetPlayMode(std::int32_t mode) override { playMode = mode; }
  void SetGain(float gain, std::int32_t layer) override;
  float GetParameterA() override { return parameterA; }
  void SetParameterA(float value) override { parameterA = value; }
  void SetParameterB(float /*value*/) override {}
  float GetParameterB() override { return 0.0f; }
  std::int32_t GetStatus() override;
  bool IsActive() override { return state == kPlaying; }
  bool IsPlaying() override { return state == kPlaying; }
  std::int32_t DrawDebug(XQRendererQy* /*renderer*/, std::int32_t /*x*/, std::int32_t y) override {
    return y;
  }
  /// Notes where the status would be printed.
  void PrintStatus(std::int32_t x, std::int32_t y) override { statusPrints.push_back({x, y}); }

  // Script.
  bool neverStarts = false;
  float length = -1.0f;
  bool stalled = false;

  // Record.
  std::vector<std::pair<std::int32_t, std::int32_t>> statusPrints;
  FakeXQAudioManager* owner;
  std::string file;
  std::int32_t layers;
  std::int32_t category;
  State state = kStopped;
  std::int32_t playMode = -1;
  float played = 0.0f;
  std::int32_t position = 0;
  std::array<float, MAX_SUBSTREAMS> gains{};
  float parameterA = 1.0f;
  int plays = 0;
  int stops = 0;
  int pauses = 0;
  int rewinds = 0;
  int closes = 0;
};

#pragma once
// A silent framework sound effect for the effect manager's tests.

#include <cstdint>
#include <memory>
#include <string>

#include "xq/audio/XQAudioEffect.h"

/// Records what it is told. It is active from `Start` until `Finish` (or
/// `Stop`); it plays while active and not paused. Clones share nothing but
/// the name, the folder and `cloneFails`.
class FakeAudioEffect : public XQAudioEffect {
 public:
  FakeAudioEffect(std::string folder, std::string effectName)
      : directory(std::move(folder)), name(std::move(effectName)) {}

  std::unique_ptr<XQAudioEffect> Clone() override;
  void Update(float dt) override { updatedFor += dt; }
  void Start(std::int32_t /*mode*/) override {
    ++starts;
    active = true;
    paused = false;
  }
  void Resume() override { paused = false; }
  bool FadeTo(float toGain, float seconds) override {
    fadeGain = toGain;
    fadeSeconds = seconds;
    return true;
  }
  bool IsPlaying() override { return active && !paused; }
  void Stop() override {
    ++stops;
    active = false;
  }
  void Pause() override { paused = true; }
  bool IsActive() override { return active; }
  void SetGain(float value) override { gain = value; }
  void SetGroupGain(float value) override { groupGain = value; }
  void SetPosition(const XQVector3& value) override { position = value; }
  void SetOwnerId(XQAudioEffectOwnerId id) override { ownerId = id; }
  XQAudioEffectOwnerId GetOwnerId() override { return ownerId; }
  XQAudioEffectPositionLink* GetPositionLink() override { return link; }
  void SetParameter1(float value) override { parameter1 = value; }
  void SetParameter2(float value) override { parameter2 = value; }

  /// The effect has played out.
  void Finish() { active = false; }

  std::string directory;
  std::string name;
  bool cloneFails = false;
  bool active = false;
  bool paused = false;
  int starts = 0;
  int stops = 0;
  float updatedFor = 0.0f;
  float gain = -1.0f;
  float groupGain = -1.0f;
  float fadeGain = -1.0f;
  float fadeSeconds = -1.0f;
  float parameter1 = 0.0f;
  float parameter2 = 0.0f;
  XQVector3 position{0.0f, 0.0f, 0.0f};
  XQAudioEffectOwnerId ownerId = 0;
  XQAudioEffectPositionLink* link = nullptr;
};

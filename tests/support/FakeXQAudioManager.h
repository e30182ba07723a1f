#pragma once
// A framework audio manager that makes scripted streams.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xq/audio/XQAudioManager.h"
#include "xq/maths/XQMatrix4.h"

class FakeAudioStream;

/// Makes a `FakeAudioStream` for every `CreateStream` (none while
/// `failNext` is set, once) and keeps a list of the streams alive; `script`
/// runs on each new stream.
class FakeXQAudioManager : public XQAudioManager {
 public:
  FakeXQAudioManager() = default;
  ~FakeXQAudioManager() override;

  void Update(float dt) override {
    ++updates;
    XQAudioManager::Update(dt);
  }
  void EndUpdate() override { ++endUpdates; }
  void SetListenerPosition(const XQVector3& position) override { listener.pos = position; }
  void GetListenerPosition(XQVector3& position) override { position = listener.pos; }
  void SetListenerUp(const XQVector3& up) override { listener.up = up; }
  void SetListenerForward(const XQVector3& forward) override { listener.at = forward; }
  void SetListenerMatrix(const XQMatrix4& /*matrix*/) override {}
  void SetListenerTransform(const XQMatrix4& transform) override { listener = transform; }
  void GetListenerTransform(XQMatrix4& transform) override { transform = listener; }
  std::unique_ptr<XQAudioObject> CreateSound(const char* /*name*/, std::int32_t /*mode*/) override;
  void ApplyEnvironment(const XQAudioEnvironment& environment) override {
    ++environmentsApplied;
    applied = environment;
  }
  std::unique_ptr<XQAudioStream> CreateStream(const char* fileName, std::int32_t a, std::int32_t b,
                                              std::int32_t c, float gain, float unused, std::int32_t layers,
                                              std::int32_t category) override;
  /// A `FakeAudioEffect` when `hasEffect` (given the effect folder and the
  /// name) answers true, else none; every request is kept in `effectRequests`
  /// as folder + name.
  std::unique_ptr<XQAudioEffect> CreateEffect(const char* name, std::int32_t mode) override;
  void SetSpeakerConfiguration(std::int32_t /*configuration*/) override {}

  /// The live stream of a file (the last made), or null.
  FakeAudioStream* Find(const std::string& file) const;
  /// Called by a stream as it goes.
  void Forget(FakeAudioStream* stream);

  std::vector<FakeAudioStream*> live;
  int created = 0;
  bool failNext = false;
  std::function<void(FakeAudioStream&)> script;
  std::function<bool(const std::string& directory, const std::string& name)> hasEffect;
  std::vector<std::string> effectRequests;
  int updates = 0;
  int endUpdates = 0;
  int environmentsApplied = 0;
  XQAudioEnvironment applied;
  XQMatrix4 listener;
};

#pragma once
// The framework's interface to the sound hardware layer.

#include <cstdint>

/// The audio manager interface; the platform creates its one implementation
/// (`XQAudioManagerQy`) during start-up.
class XQAudioManager {
 public:
  /// The audio latency after construction, in seconds.
  static constexpr float kDefaultLatency = 0.03f;

  XQAudioManager() = default;
  virtual ~XQAudioManager() = default;
  XQAudioManager(const XQAudioManager&) = delete;
  XQAudioManager& operator=(const XQAudioManager&) = delete;

  /// The speaker layout: 1 stereo, 2 mono, 3 headphones, 4 surround, 5 five
  /// point one.
  virtual void SetSpeakerConfiguration(std::int32_t configuration) = 0;

  /// The audio latency in seconds: the scene processes' audio-synced waits
  /// end 0.19 s minus this after their plain target.
  float GetLatency() const { return m_latency; }

 private:
  float m_latency = kDefaultLatency;
};

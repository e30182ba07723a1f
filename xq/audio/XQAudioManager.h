#pragma once
// The framework's interface to the sound hardware layer.

#include <cstdint>
#include <memory>

#include "xq/audio/XQAudioReverbProperties.h"

class XQAudioStream;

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

  /// A new stream of `fileName` with `layers` layers in engine audio
  /// category `category`, every layer at `gain`; none when it cannot be
  /// made. The integers a, b, c and the float after the gain are the
  /// callers' open arguments, which no stream uses.
  virtual std::unique_ptr<XQAudioStream> CreateStream(const char* fileName, std::int32_t a, std::int32_t b,
                                                      std::int32_t c, float gain, float unused,
                                                      std::int32_t layers, std::int32_t category) = 0;

  /// The speaker layout: 1 stereo, 2 mono, 3 headphones, 4 surround, 5 five
  /// point one.
  virtual void SetSpeakerConfiguration(std::int32_t configuration) = 0;

  /// The audio latency in seconds: the scene processes' audio-synced waits
  /// end 0.19 s minus this after their plain target.
  float GetLatency() const { return m_latency; }

  /// The folder put before every stream's file name (empty: nothing sets it).
  static const char* GetStreamDirectory() { return ""; }

  /// The reverb of the mix; the engine-backed manager takes none.
  virtual void SetReverbProperties(const XQAudioReverbProperties& /*properties*/) {}
  /// Sets one field of the manager's own reverb record and marks it
  /// changed; an index outside 0..11 is the assertion "false".
  void SetReverbParameter(std::int32_t index, float value) {
    if (m_reverb.SetField(index, value)) m_reverbChanged = true;
  }
  const XQAudioReverbProperties& GetReverbRecord() const { return m_reverb; }
  bool IsReverbChanged() const { return m_reverbChanged; }

 private:
  float m_latency = kDefaultLatency;
  XQAudioReverbProperties m_reverb;
  bool m_reverbChanged = false;
};

#pragma once
// The framework's interface to the sound hardware layer.

#include <cstddef>
#include <cstdint>
#include <memory>

class XQAudioEffect;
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

  /// A new instance of the effect `name` from the effect folder, or none.
  virtual std::unique_ptr<XQAudioEffect> CreateEffect(const char* name, std::int32_t mode) = 0;

  /// Bytes of sample memory the registered sounds use, and the bytes free.
  virtual std::uint32_t GetWaveMemoryUsed() { return 0; }
  virtual std::uint32_t GetWaveMemoryFree() { return 0; }

  /// The speaker layout: 1 stereo, 2 mono, 3 headphones, 4 surround, 5 five
  /// point one.
  virtual void SetSpeakerConfiguration(std::int32_t configuration) = 0;

  /// The audio latency in seconds: the scene processes' audio-synced waits
  /// end 0.19 s minus this after their plain target.
  float GetLatency() const { return m_latency; }

  /// The folder put before every stream's file name (empty: nothing sets it).
  static const char* GetStreamDirectory() { return ""; }
  /// The longest folder text, in bytes with its terminator.
  static constexpr std::size_t kMaxDirectory = 64;
  /// The folders effects are made from (shared by all audio managers; cut at
  /// 63 characters).
  static void SetEffectDirectory(const char* directory);
  static void SetSecondaryEffectDirectory(const char* directory);
  static const char* GetEffectDirectory() { return ms_effectDirectory; }
  static const char* GetSecondaryEffectDirectory() { return ms_secondaryEffectDirectory; }

 private:
  float m_latency = kDefaultLatency;
  static char ms_effectDirectory[kMaxDirectory];
  static char ms_secondaryEffectDirectory[kMaxDirectory];
};

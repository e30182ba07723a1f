#pragma once
// The mixer behind every sound output: looping PCM buffers read by exact
// byte cursors, resampled linearly into 44.1 kHz stereo.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SoundOutput.h"

namespace platform {

/// One buffer as the mix heard it while voices were recorded: the source
/// bytes its cursor went over while its gain was above 0, in the order
/// played (a replay or a loop adds them again), and the highest gain it
/// had. Queued voices (movie sound) are not among them.
struct HeardVoice {
  SoundFormat format;
  std::vector<std::uint8_t> bytes;
  float peakGain = 0.0f;
};

/// Mixes every playing buffer and queued voice it made into 44.1 kHz
/// 16-bit stereo. A sink (SDL's audio callback, or the null sink's clock)
/// calls `Mix`; everything else may run on any thread.
///
/// Buffers: `Lock` gives a staging span that `Unlock` copies into the buffer
/// under the buffer's lock; the cursor advances by the frames mixed at the
/// buffer's frequency and `Stop` keeps it. Gain 10^(mB / 2000), -10000
/// silent; a pan attenuates the far channel; channels beyond two fold into
/// left (even) and right (odd). 3D buffers (mono): distance gain min / d (1
/// inside the minimum, held beyond the maximum), pan from the direction in
/// the listener's frame (right = top x front); Doppler and cones are not
/// rendered.
class SoundMixer : public SoundOutput {
 public:
  static constexpr std::uint32_t kRate = 44100;
  static constexpr std::uint32_t kChannels = 2;

  SoundMixer();
  ~SoundMixer() override;
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::uint32_t bytes,
                                            std::uint32_t flags) override;
  SoundListener& Listener() override;
  void SetReverbPreset(std::uint32_t preset) override;
  void SetWindowFocus(bool focused) override;
  std::unique_ptr<MovieSoundOutput> CreateQueuedVoice() override;

  /// Mixes `frames` frames (interleaved left, right) into `out`, advancing
  /// every playing buffer and voice.
  void Mix(std::int16_t* out, std::uint32_t frames);

  /// Records which buffers each mix hears from now on (see `HeardVoice`),
  /// or stops; either clears what was recorded. A voice keeps at most
  /// `kHeardVoiceBytes` bytes.
  void RecordVoices(bool on);
  /// The voices heard since the recording began, in the order first heard.
  std::vector<HeardVoice> HeardVoices() const;
  static constexpr std::size_t kHeardVoiceBytes = 8u * 1024u * 1024u;

  /// The last reverb preset set (0 before any).
  std::uint32_t ReverbPreset() const;

  struct Core;

 private:
  std::shared_ptr<Core> m_core;
};

}  // namespace platform

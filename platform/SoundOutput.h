#pragma once
// Sound output in place of DirectSound 8: looping PCM buffers read by an
// exact byte play cursor, with volume, pan, frequency and 3D parameters, a
// listener, and queued voices for movie sound.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/MovieDecoder.h"

namespace platform {

class Platform;

/// The format of PCM sound, laid out as the stored WAVEFORMATEX (18 bytes).
struct SoundFormat {
  std::uint16_t formatTag = 0;  ///< 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

/// PCM format tag.
inline constexpr std::uint16_t kSoundFormatPcm = 1;

/// True when a buffer can be made for `format`: PCM, 8 or 16 bits, 1 to 8
/// channels, block alignment = channels x bits / 8, average bytes = rate x
/// block alignment, rate 100..200,000 Hz.
bool IsPlayableSoundFormat(const SoundFormat& format);

/// Creation flags of a buffer (DirectSound's numbers).
enum SoundBufferFlag : std::uint32_t {
  kSoundLocSoftware = 0x8,
  kSoundCtrl3d = 0x10,
  kSoundCtrlFrequency = 0x20,
  kSoundCtrlPan = 0x40,
  kSoundCtrlVolume = 0x80,
  kSoundCtrlFx = 0x200,
  /// Heard while the program's window lacks the focus.
  kSoundGlobalFocus = 0x8000,
  kSoundLocDefer = 0x40000,
};

/// Volumes and pans in hundredths of a decibel.
inline constexpr std::int32_t kSoundVolumeMin = -10000;
inline constexpr std::int32_t kSoundPanLeft = -10000;
inline constexpr std::int32_t kSoundPanRight = 10000;
/// Frequencies a buffer accepts; 0 means the format's own rate.
inline constexpr std::uint32_t kSoundFrequencyMin = 100;
inline constexpr std::uint32_t kSoundFrequencyMax = 200000;

/// The 3D parameters of a mono buffer (left-handed: x right, y up, z front).
struct Sound3dParameters {
  float position[3] = {0.0f, 0.0f, 0.0f};
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  float minDistance = 1.0f;
  float maxDistance = 1.0e9f;
  /// 0: normal (relative to the world); others are kept, rendered as normal.
  std::uint32_t mode = 0;
};

/// The listener's parameters.
struct SoundListenerParameters {
  float position[3] = {0.0f, 0.0f, 0.0f};
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  float front[3] = {0.0f, 0.0f, 1.0f};
  float top[3] = {0.0f, 1.0f, 0.0f};
  float distanceFactor = 1.0f;
  float rolloffFactor = 1.0f;
  float dopplerFactor = 1.0f;
};

/// One looping PCM buffer. Any thread; each buffer serialises its own calls.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  /// The buffer's size in bytes and its format.
  virtual std::uint32_t Size() const = 0;
  virtual const SoundFormat& Format() const = 0;
  /// A staging span of `bytes` bytes at `offset` (which must lie inside the
  /// buffer; the span is cut at its end); `Unlock` copies it into the
  /// buffer. False when out of range or already locked.
  virtual bool Lock(std::uint32_t offset, std::uint32_t bytes, std::span<std::uint8_t>* region) = 0;
  virtual void Unlock() = 0;
  /// Plays from the cursor, looping at the end when `looping`, else stopping.
  virtual void Play(bool looping) = 0;
  /// Stops; the cursor stays.
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  /// The play cursor in bytes (a multiple of the block alignment).
  virtual std::uint32_t GetCurrentPosition() const = 0;
  /// Moves the play cursor (rounded down to a block, wrapped into the buffer).
  virtual void SetCurrentPosition(std::uint32_t position) = 0;
  /// Volume in hundredths of a decibel, -10000 (silent) to 0.
  virtual void SetVolume(std::int32_t millibels) = 0;
  virtual std::int32_t GetVolume() const = 0;
  /// Pan in hundredths of a decibel, -10000 (left) to +10000 (right).
  virtual void SetPan(std::int32_t millibels) = 0;
  virtual std::int32_t GetPan() const = 0;
  /// Playback frequency in Hz; outside 100..200,000 it keeps the old one,
  /// 0 is the format's rate.
  virtual void SetFrequency(std::uint32_t hertz) = 0;
  virtual std::uint32_t GetFrequency() const = 0;
  /// True for a buffer made with `kSoundCtrl3d`.
  virtual bool Is3d() const = 0;
  /// The 3D parameters: deferred ones wait for the listener's commit.
  virtual void Set3dParameters(const Sound3dParameters& parameters, bool deferred) = 0;
  virtual Sound3dParameters Get3dParameters() const = 0;
};

/// The listener of 3D buffers. Deferred values (its own and every buffer's)
/// apply at `CommitDeferredSettings`.
class SoundListener {
 public:
  virtual ~SoundListener() = default;
  virtual void SetAllParameters(const SoundListenerParameters& parameters, bool deferred) = 0;
  virtual SoundListenerParameters GetAllParameters() const = 0;
  virtual void CommitDeferredSettings() = 0;
};

/// The sound device: 44.1 kHz stereo 16-bit output of every playing buffer.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  /// A new buffer of `bytes` bytes for `format` (see `IsPlayableSoundFormat`)
  /// with creation flags `flags`; null when refused (also for a 3D buffer of
  /// more than one channel, or a size that is not a whole number of blocks).
  virtual std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::uint32_t bytes,
                                                    std::uint32_t flags) = 0;
  /// The listener (one per output).
  virtual SoundListener& Listener() = 0;
  /// A reverb preset on the output; accepted and not rendered.
  virtual void SetReverbPreset(std::uint32_t preset) = 0;
  /// Whether the program's window has the focus (buffers without
  /// `kSoundGlobalFocus` are silent while it lacks it); true at first.
  virtual void SetWindowFocus(bool focused) = 0;
  /// A queued voice for a movie's sound (16-bit samples).
  virtual std::unique_ptr<MovieSoundOutput> CreateQueuedVoice() = 0;
};

/// What a platform's sound output plays into.
enum class SoundSink {
  /// The audio device (the desktop's; the null sink where it has none).
  Device,
  /// Nothing: the program's sound is off, and no audio device is opened.
  Null,
};

/// The sound output of a platform (in place of the DirectSound device), made
/// on first use as `sink` asks: on the desktop backend SDL's audio (the null
/// sink on the real clock when no device opens, which the platform's debug
/// output says, once) or the null sink on the real clock; on the headless
/// one always the null sink on its virtual clock. Null when none can be
/// made. It lives until `ReleaseSoundOutput`, which its user calls before the
/// platform goes; `sink` counts only while none is made.
SoundOutput* SoundOutputOf(Platform& platform, SoundSink sink = SoundSink::Device);
void ReleaseSoundOutput(Platform& platform);

}  // namespace platform

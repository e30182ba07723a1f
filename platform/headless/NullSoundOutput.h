#pragma once
// The sound output without a device: the mixer into a null sink on a clock.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/shared/SoundMixer.h"

namespace platform {

/// The mixer into nothing. On its virtual clock (the default) nothing moves
/// until `Render` mixes a number of frames, which a test chooses, so every
/// play cursor is exact; with the real clock, or following a clock of the
/// program's, a thread of its own mixes as many frames as that clock has
/// moved on, every 10 ms, at most a second's worth at a time. What it mixed
/// is recorded while `SetRecording` is on.
class NullSoundOutput final : public SoundMixer {
 public:
  NullSoundOutput() = default;
  ~NullSoundOutput() override;

  /// Mixes `frames` frames at once (the virtual clock moving).
  void Render(std::uint32_t frames);
  /// Mixes `seconds` of sound (rounded down to whole frames).
  void RenderSeconds(double seconds) { Render(static_cast<std::uint32_t>(seconds * kRate)); }

  /// Starts mixing on the real clock (a thread); idempotent.
  void StartRealClock();
  /// Starts mixing as `clock` moves on (a thread), from its time now: a
  /// program without a display whose time passes a frame at a time hears
  /// its sounds end as on a device. `clock` outlives the output. Nothing
  /// once the output mixes on a clock.
  void FollowClock(const Clock& clock);
  /// Whether a thread of its own mixes (on the real clock or one it follows).
  bool IsOnRealClock() const { return m_run.load(); }

  /// Records what is mixed from now on (interleaved stereo), or stops.
  void SetRecording(bool on);
  bool IsRecording() const;
  /// The recorded samples (a copy).
  std::vector<std::int16_t> Recorded() const;
  void ClearRecording();
  /// Frames mixed since creation.
  std::uint64_t FramesMixed() const { return m_frames.load(); }

 private:
  mutable std::mutex m_recordMutex;
  std::vector<std::int16_t> m_recorded;
  std::vector<std::int16_t> m_scratch;
  bool m_recording = false;
  std::atomic<std::uint64_t> m_frames{0};
  std::atomic<bool> m_run{false};
  std::thread m_thread;

  // Mixes on the thread as `clock` (the real one when null) moves on.
  void StartClock(const Clock* clock);
};

}  // namespace platform

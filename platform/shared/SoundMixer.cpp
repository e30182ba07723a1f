/*
 * Turns playing PCM buffers and queued movie sound into interleaved 16-bit stereo. Sources
 * register with a shared core when built and leave it when destroyed; a mix locks the core, clears
 * two float accumulators, has the sources add their frames in turn and clamps the sums. A buffer
 * walks its bytes with a fixed-point cursor, one block at a time: gather source frames, weigh,
 * interpolate, add at the channel's gain. The mix and the listener's commit take the core's lock
 * first and a source's second, so code that already holds a source's lock must not ask for the
 * core's.
 */
#include "platform/shared/SoundMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

// The rest of the mixer leans on these checks: the block alignment is used as a divisor, and the
// rate limits bound how many source frames a block can need. The derived fields must agree
// exactly, so 22050 Hz, 2 channels and 16 bits pass with an alignment of 4 and 88200 bytes per
// second and with no other values.
bool IsPlayableSoundFormat(const SoundFormat& format) {
  if (format.formatTag != kSoundFormatPcm) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.channels < 1 || format.channels > 8) return false;
  if (format.samplesPerSec < kSoundFrequencyMin || format.samplesPerSec > kSoundFrequencyMax) return false;
  const std::uint32_t align = format.channels * format.bitsPerSample / 8u;
  if (format.blockAlign != align) return false;
  return static_cast<std::uint64_t>(format.avgBytesPerSec) ==
         static_cast<std::uint64_t>(format.samplesPerSec) * align;
}

namespace {

// Attenuates but does not amplify: -600 gives 10^-0.3, about 0.501, and values of 0 or more give
// 1. The minimum gives exactly 0 rather than a tiny factor, which the silent path of the resampler
// tests for.
float MillibelsToGain(std::int32_t millibels) {
  if (millibels <= kSoundVolumeMin) return 0.0f;
  if (millibels >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(millibels) / 2000.0));
}

// Left and right factors of a pan in hundredths of a decibel.
void PanGains(std::int32_t pan, float* left, float* right) {
  *left = pan > 0 ? MillibelsToGain(-pan) : 1.0f;
  *right = pan < 0 ? MillibelsToGain(pan) : 1.0f;
}

float Dot(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

// One source the mixer reads (named outside the anonymous namespace because
// the mixer's core, a member of the class, holds a list of them).
class SoundMixerSource {
 public:
  virtual ~SoundMixerSource() = default;
  // Adds `frames` frames into the left and right accumulators.
  virtual void MixInto(float* left, float* right, std::uint32_t frames) = 0;
};

// What the mixer, its listener and its sources share. Sources own the core jointly with the mixer,
// so they may outlive the mixer object.
struct SoundMixer::Core {
  std::mutex mutex;  // the source list and the listener; taken before any source's lock
  // Not owned: a source has to remove itself before its memory goes away.
  std::vector<SoundMixerSource*> sources;
  SoundListenerParameters listener;
  SoundListenerParameters pendingListener;
  bool listenerPending = false;
  // Atomic because a mix reads it while the window's thread may set it without taking the lock.
  std::atomic<bool> focused{true};
  std::atomic<std::uint32_t> reverb{0};
  std::vector<float> left;  // the accumulators, one per channel
  std::vector<float> right;
  // The voices heard while recording, and the record of each source still
  // alive (a source made later at a freed one's address starts its own).
  bool recordVoices = false;
  std::vector<HeardVoice> voices;
  // Maps a source to its index in voices. The indices stay right because voices only grows at its
  // end until both are cleared together.
  std::map<const SoundMixerSource*, std::size_t> voiceOf;

  void Add(SoundMixerSource* source) {
    const std::lock_guard<std::mutex> hold(mutex);
    sources.push_back(source);
  }
  // Waiting for the lock waits out a running mix, so once this returns no mix can still be reading
  // a source that is about to be destroyed.
  void Remove(SoundMixerSource* source) {
    const std::lock_guard<std::mutex> hold(mutex);
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
    voiceOf.erase(source);
  }
  // The caller holds the lock (a mix).
  void Heard(const SoundMixerSource* source, const SoundFormat& format, const std::uint8_t* bytes,
             std::size_t size, float gain) {
    auto found = voiceOf.find(source);
    if (found == voiceOf.end()) {
      // The size before the push below is the index the new voice will get.
      found = voiceOf.emplace(source, voices.size()).first;
      voices.push_back(HeardVoice{format, {}, 0.0f});
    }
    HeardVoice& voice = voices[found->second];
    voice.peakGain = std::max(voice.peakGain, gain);
    // The inner minimum keeps the unsigned subtraction from wrapping. A full voice has room 0 and
    // takes no more bytes, though its peak gain can still rise.
    const std::size_t room =
        SoundMixer::kHeardVoiceBytes - std::min(voice.bytes.size(), SoundMixer::kHeardVoiceBytes);
    voice.bytes.insert(voice.bytes.end(), bytes, bytes + std::min(size, room));
  }
};

namespace {

// A looping PCM buffer.
class MixBuffer final : public SoundBuffer, public SoundMixerSource {
 public:
  // The buffer joins the core in the body, after its members are set, because a mix on another
  // thread may call it as soon as it is in the list.
  MixBuffer(std::shared_ptr<SoundMixer::Core> core, const SoundFormat& format, std::uint32_t bytes,
            std::uint32_t flags)
      : m_core(std::move(core)), m_format(format), m_bytes(bytes, 0), m_flags(flags) {
    m_frequency = format.samplesPerSec;
    m_core->Add(this);
  }
  // Leaves the list first; the members the mix reads are destroyed after this body.
  ~MixBuffer() override { m_core->Remove(this); }
  MixBuffer(const MixBuffer&) = delete;
  MixBuffer& operator=(const MixBuffer&) = delete;

  // Takes no lock, since the byte vector keeps its size from construction on.
  std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
  const SoundFormat& Format() const override { return m_format; }

  // Hands out a copy, so the mix goes on reading the old bytes while the caller writes. The mutex
  // is released on return; m_locked is what refuses a second region until Unlock. The span points
  // into m_staging, which the next successful Lock refills.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, std::span<std::uint8_t>* region) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (m_locked || offset >= m_bytes.size() || !region) return false;
    // The region is cut at the buffer's end and does not wrap: 200 bytes asked for at offset 300
    // of a 400-byte buffer give 100.
    const std::uint32_t size = std::min<std::uint32_t>(bytes, Size() - offset);
    m_staging.assign(size, 0);
    // Starting from the current bytes lets a caller change part of the region, or just read it,
    // without Unlock wiping the rest.
    std::memcpy(m_staging.data(), m_bytes.data() + offset, size);
    m_lockOffset = offset;
    m_locked = true;
    *region = std::span<std::uint8_t>(m_staging.data(), m_staging.size());
    return true;
  }

  // Copies the whole region back under the lock, so a mix sees it either before or after the
  // change. Without a region out, it does nothing.
  void Unlock() override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_locked) return;
    std::memcpy(m_bytes.data() + m_lockOffset, m_staging.data(), m_staging.size());
    m_locked = false;
  }

  // Leaves the cursor where it is: a stopped buffer resumes, and a one-shot that ran out starts
  // again at 0 because its end reset the cursor. On a buffer already playing this just changes the
  // looping.
  void Play(bool looping) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_playing = true;
    m_looping = looping;
  }
  void Stop() override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_playing = false;
  }
  bool IsPlaying() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_playing;
  }
  std::uint32_t GetCurrentPosition() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // A byte offset rounded down to a whole frame; the fraction is not reported.
    return m_frame * m_format.blockAlign;
  }
  void SetCurrentPosition(std::uint32_t position) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Rounds down to a whole frame and wraps: byte 7 in a buffer of three 2-byte frames is frame
    // 3, which becomes frame 0. The resampler relies on the cursor lying inside the buffer.
    m_frame = (position / m_format.blockAlign) % Frames();
    m_fraction = 0;
  }
  void SetVolume(std::int32_t millibels) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_volume = std::clamp(millibels, kSoundVolumeMin, 0);
  }
  std::int32_t GetVolume() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_volume;
  }
  // A 3D buffer stores the value too, but is panned by its position instead.
  void SetPan(std::int32_t millibels) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_pan = std::clamp(millibels, kSoundPanLeft, kSoundPanRight);
  }
  std::int32_t GetPan() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_pan;
  }
  // A rate of 0 restores the format's own, and one outside the limits is ignored. The upper limit
  // also protects the fixed-size gather arrays in Resample.
  void SetFrequency(std::uint32_t hertz) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (hertz == 0) {
      m_frequency = m_format.samplesPerSec;
    } else if (hertz >= kSoundFrequencyMin && hertz <= kSoundFrequencyMax) {
      m_frequency = hertz;
    }
  }
  std::uint32_t GetFrequency() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_frequency;
  }
  // Needs no lock, as the flags do not change after construction.
  bool Is3d() const override { return (m_flags & kSoundCtrl3d) != 0; }
  // Deferred values wait for Commit, and a later deferred set replaces them as a whole. An
  // immediate set drops waiting values, so a commit afterwards cannot bring them back.
  void Set3dParameters(const Sound3dParameters& parameters, bool deferred) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (deferred) {
      m_pending3d = parameters;
      m_has3dPending = true;
    } else {
      m_applied3d = parameters;
      m_has3dPending = false;
    }
  }
  Sound3dParameters Get3dParameters() const override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Gives back the newest values set, even if the mix does not use them yet.
    return m_has3dPending ? m_pending3d : m_applied3d;
  }

  // Applies the deferred 3D values (the listener's commit).
  void Commit() {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (m_has3dPending) m_applied3d = m_pending3d;
    m_has3dPending = false;
  }

  // The core's lock is held by the caller.
  void MixInto(float* accumulatorLeft, float* accumulatorRight, std::uint32_t frames) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_playing) return;
    float gain = MillibelsToGain(m_volume);
    // Losing focus only takes the gain to 0. The buffer still goes through Resample, so its cursor
    // keeps moving and the sound is in the right place when focus returns.
    if (!(m_flags & kSoundGlobalFocus) && !m_core->focused.load()) gain = 0.0f;
    float left = 1.0f;
    float right = 1.0f;
    if (Is3d()) {
      Spatialise(&left, &right);
    } else {
      PanGains(m_pan, &left, &right);
    }
    left *= gain;
    right *= gain;
    // The step in 32.32 fixed point, rounded to the nearest.
    const std::uint64_t step =
        ((static_cast<std::uint64_t>(m_frequency) << 32) + SoundMixer::kRate / 2) / SoundMixer::kRate;
    // Kept because Resample moves the cursor, and the record needs the place where this mix began.
    const std::uint32_t firstFrame = m_frame;
    const std::uint32_t firstFraction = m_fraction;
    if (m_format.bitsPerSample == 16) {
      Resample<true>(accumulatorLeft, accumulatorRight, frames, step, left, right);
    } else {
      Resample<false>(accumulatorLeft, accumulatorRight, frames, step, left, right);
    }
    // Reading the flag and calling into the core are sound here because the mix holds the core's
    // lock.
    if (m_core->recordVoices && (left > 0.0f || right > 0.0f)) {
      RecordHeard(firstFrame, firstFraction, frames, step, std::max(left, right));
    }
  }

 private:
  // At least 1 and without remainder, because CreateBuffer accepts only whole, non-empty blocks.
  std::uint32_t Frames() const { return static_cast<std::uint32_t>(m_bytes.size() / m_format.blockAlign); }

  // Reads the listener under the core's lock held by the mix. A source 5 units straight to the
  // right with a minimum distance of 1 gets attenuation 1/5 and pan 1, so left becomes 0 and right
  // 0.2.
  void Spatialise(float* left, float* right) const {
    const SoundListenerParameters& listener = m_core->listener;
    float offset[3];
    for (int i = 0; i < 3; ++i) offset[i] = m_applied3d.position[i] - listener.position[i];
    const float distance = std::sqrt(Dot(offset, offset));
    // A minimum of 0 or less is replaced by a tiny one, which keeps the attenuation above 0.
    const float nearest = m_applied3d.minDistance > 0.0f ? m_applied3d.minDistance : 1.0e-6f;
    // A maximum below the minimum is raised to it, so the quotient below cannot exceed 1.
    const float farthest = std::max(m_applied3d.maxDistance, nearest);
    // With a minimum of 1 and a maximum of 100, a source 500 away is held at 1/100.
    const float attenuation = distance <= nearest ? 1.0f : nearest / std::min(distance, farthest);
    float pan = 0.0f;
    // A source exactly at the listener has no direction; it stays centred, and the division by the
    // distance is avoided.
    if (distance > 0.0f) {
      const float* t = listener.top;
      const float* f = listener.front;
      // The cross product top x front: top (0, 1, 0) and front (0, 0, 1) give (1, 0, 0), the
      // right-hand side.
      float side[3] = {t[1] * f[2] - t[2] * f[1], t[2] * f[0] - t[0] * f[2], t[0] * f[1] - t[1] * f[0]};
      const float length = std::sqrt(Dot(side, side));
      // Dividing by both lengths leaves the cosine of the angle to the right-hand side. If top and
      // front are parallel there is no side, and the pan stays 0; the clamp takes off rounding
      // beyond 1.
      if (length > 0.0f) pan = std::clamp(Dot(offset, side) / (length * distance), -1.0f, 1.0f);
    }
    *left = attenuation * (pan > 0.0f ? 1.0f - pan : 1.0f);
    *right = attenuation * (pan < 0.0f ? 1.0f + pan : 1.0f);
  }

  // Converts `count` frames from frame `first` into left and right values
  // (mono: left only), folding channels beyond two into left (even) and
  // right (odd).
  template <bool kSixteen>
  void Convert(std::uint32_t first, std::uint32_t count, float* left, float* right) const {
    const std::uint32_t channels = m_format.channels;
    const std::uint8_t* at = m_bytes.data() + static_cast<std::size_t>(first) * m_format.blockAlign;
    const auto sample = [at](std::size_t index) {
      if constexpr (kSixteen) {
        std::int16_t value;
        // Copied rather than read through a cast pointer, which would break the aliasing rules.
        std::memcpy(&value, at + index * 2u, 2);
        return static_cast<float>(value);
      } else {
        // 8-bit samples are unsigned around 128. Centred and scaled to the 16-bit range, 0 becomes
        // -32768 and 255 becomes 32512.
        return static_cast<float>((static_cast<int>(at[index]) - 128) * 256);
      }
    };
    if (channels == 1) {
      for (std::uint32_t k = 0; k < count; ++k) left[k] = sample(k);
    } else if (channels == 2) {
      for (std::uint32_t k = 0; k < count; ++k) {
        left[k] = sample(2 * std::size_t{k});
        right[k] = sample(2 * std::size_t{k} + 1);
      }
    } else {
      for (std::uint32_t k = 0; k < count; ++k) {
        float l = 0.0f;
        float r = 0.0f;
        const std::size_t base = std::size_t{k} * channels;
        // The channels are summed without scaling, so the result may pass the 16-bit range; the
        // clamp comes at the end of the mix.
        for (std::uint32_t c = 0; c < channels; c += 2) l += sample(base + c);
        for (std::uint32_t c = 1; c < channels; c += 2) r += sample(base + c);
        left[k] = l;
        right[k] = r;
      }
    }
  }

  // Gathers `count` frames from frame `first` on: a looping buffer goes on
  // from its start, a one-shot repeats its last frame.
  template <bool kSixteen>
  void Gather(std::uint32_t first, std::uint32_t count, float* left, float* right) const {
    // Needs first to lie inside the buffer. From frame 36 of a 37-frame loop, 4 frames come as a
    // run of 1 and then a run of 3 from the start.
    const std::uint32_t frames = Frames();
    std::uint32_t done = 0;
    std::uint32_t from = first;
    while (done < count) {
      const std::uint32_t run = std::min(count - done, frames - from);
      Convert<kSixteen>(from, run, left + done, right + done);
      done += run;
      from += run;
      if (from < frames) break;
      if (!m_looping) {
        // At least one frame has been converted by now, so done - 1 is valid. Repeating the last
        // frame makes a one-shot's end interpolate towards itself.
        std::fill(left + done, left + count, left[done - 1]);
        std::fill(right + done, right + count, right[done - 1]);
        break;
      }
      from = 0;
    }
  }

  // Tells the core which source frames the mix just went over (from
  // `first`, `frames` output frames at `step`): up to the end of a one-shot,
  // round the start of a looping buffer.
  void RecordHeard(std::uint32_t first, std::uint32_t fraction, std::uint32_t frames, std::uint64_t step,
                   float gain) {
    const std::uint32_t count = Frames();
    // Whole source frames the cursor crossed: 250 output frames at half a frame each give 125.
    std::uint64_t passed = (fraction + static_cast<std::uint64_t>(frames) * step) >> 32;
    // A one-shot stopped at its end, however many output frames were asked for.
    if (!m_looping) passed = std::min<std::uint64_t>(passed, count - first);
    const std::size_t align = m_format.blockAlign;
    std::uint32_t from = first;
    while (passed > 0) {
      // Split at the buffer's end: 125 frames from the start of a 100-frame loop are reported as
      // 100 and then 25.
      const auto run = static_cast<std::uint32_t>(std::min<std::uint64_t>(passed, count - from));
      m_core->Heard(this, m_format, m_bytes.data() + from * align, run * align, gain);
      passed -= run;
      from = (from + run) % count;
    }
  }

  // The weight of each output frame's second source frame: the top 24 bits
  // of its position's fraction, which a float holds exactly.
  void Weights(float* weight, std::uint32_t frames, std::uint64_t step) const {
    // Whole frames do not affect the weight, so the low half of the step is enough, and the
    // unsigned sum wraps by itself when a frame is crossed.
    const auto stepFraction = static_cast<std::uint32_t>(step);
    std::uint32_t fraction = m_fraction;
    for (std::uint32_t i = 0; i < frames; ++i, fraction += stepFraction) {
      weight[i] = static_cast<float>(static_cast<std::int32_t>(fraction >> 8)) * 0x1p-24f;
    }
  }

  // Interpolates `frames` output frames from the gathered `source` frames,
  // the first output frame at the cursor's fraction of source frame 0.
  void Interpolate(const float* source, const float* weight, float* value, std::uint32_t frames,
                   std::uint64_t step) const {
    // Counted from the gathered frame 0, which is the cursor's frame, so just the fraction is
    // added.
    std::uint64_t position = m_fraction;
    for (std::uint32_t i = 0; i < frames; ++i, position += step) {
      const auto index = static_cast<std::size_t>(position >> 32);
      const float first = source[index];
      // Reads one frame past the index, which is why Resample gathers a neighbour for the last
      // output frame.
      value[i] = first + (source[index + 1] - first) * weight[i];
    }
  }

  // Adds the values at a gain; a gain of 0 adds nothing.
  static void AddScaled(float* accumulator, const float* value, std::uint32_t frames, float gain) {
    if (gain == 0.0f) return;
    for (std::uint32_t i = 0; i < frames; ++i) accumulator[i] += value[i] * gain;
  }

  // Mixes blocks of output frames: the block's source frames are gathered
  // first, then interpolated at each output frame's position and added to
  // each channel whose gain is not 0. A silent buffer only moves its cursor.
  template <bool kSixteen>
  void Resample(float* accumulatorLeft, float* accumulatorRight, std::uint32_t frames, std::uint64_t step,
                float left, float right) {
    const std::uint32_t count = Frames();
    const bool mono = m_format.channels == 1;
    const bool silent = left == 0.0f && right == 0.0f;
    alignas(32) float sourceLeft[kGatherFrames];
    alignas(32) float sourceRight[kGatherFrames];
    alignas(32) float weight[kBlockFrames];
    alignas(32) float value[kBlockFrames];
    for (std::uint32_t done = 0; done < frames;) {
      std::uint32_t block = std::min(frames - done, kBlockFrames);
      bool ends = false;
      if (!m_looping) {
        // Output frames until the cursor reaches the end (at least one: the
        // cursor lies inside the buffer).
        const std::uint64_t remaining = (static_cast<std::uint64_t>(count - m_frame) << 32) - m_fraction;
        // Rounded up: 100 frames left at 0.75 a step take 134 output frames, since the 134th still
        // starts inside the buffer, at 99.75.
        const std::uint64_t toEnd = remaining / step + (remaining % step != 0 ? 1 : 0);
        // Equality counts as the end as well, otherwise the cursor would wrap to 0 with the buffer
        // still playing.
        if (toEnd <= block) {
          block = static_cast<std::uint32_t>(toEnd);
          ends = true;
        }
      }
      if (!silent) {
        // Positions within the block are relative to frame m_frame.
        const std::uint64_t last = m_fraction + (block - 1) * step;
        // One to turn the last index into a count, and one for the neighbour it interpolates
        // towards.
        const auto gathered = static_cast<std::uint32_t>(last >> 32) + 2;
        // Mono passes the same array twice, so Convert's left values serve both sides and
        // sourceRight stays unwritten.
        Gather<kSixteen>(m_frame, gathered, sourceLeft, mono ? sourceLeft : sourceRight);
        Weights(weight, block, step);
        Interpolate(sourceLeft, weight, value, block, step);
        AddScaled(accumulatorLeft + done, value, block, left);
        // For mono, value still holds the left result and is added to the right channel as it is.
        if (!mono) Interpolate(sourceRight, weight, value, block, step);
        AddScaled(accumulatorRight + done, value, block, right);
      }
      const std::uint64_t position = m_fraction + block * step;
      done += block;
      // The rest of the output gets nothing from this buffer, and the next Play begins at the
      // start.
      if (ends) {
        m_frame = 0;
        m_fraction = 0;
        m_playing = false;
        return;
      }
      const std::uint64_t next = static_cast<std::uint64_t>(m_frame) + (position >> 32);
      // A remainder rather than one subtraction, because a short loop at a high rate can be passed
      // many times within a block.
      m_frame = static_cast<std::uint32_t>(next % count);
      m_fraction = static_cast<std::uint32_t>(position);
    }
  }

  // Output frames mixed per block, and the source frames a block can span
  // at the highest frequency (the block's steps, the frame it starts in
  // and the one its last frame interpolates towards).
  static constexpr std::uint32_t kBlockFrames = 256;
  // With a highest rate of 200000 Hz, 256 steps span 1161 frames rounded up, and the 2 more make
  // 1163.
  static constexpr std::uint32_t kGatherFrames =
      static_cast<std::uint32_t>((std::uint64_t{kBlockFrames} * kSoundFrequencyMax + SoundMixer::kRate - 1) /
                                 SoundMixer::kRate) +
      2;

  std::shared_ptr<SoundMixer::Core> m_core;
  mutable std::mutex m_mutex;
  SoundFormat m_format;
  std::vector<std::uint8_t> m_bytes;
  std::vector<std::uint8_t> m_staging;
  std::uint32_t m_flags;
  std::uint32_t m_lockOffset = 0;
  bool m_locked = false;
  bool m_playing = false;
  bool m_looping = false;
  // The play cursor: a frame and a fraction of a frame in 2^-32 units.
  std::uint32_t m_frame = 0;
  std::uint32_t m_fraction = 0;
  std::int32_t m_volume = 0;
  std::int32_t m_pan = 0;
  std::uint32_t m_frequency = 0;
  Sound3dParameters m_applied3d;
  Sound3dParameters m_pending3d;
  bool m_has3dPending = false;
};

// A queue of 16-bit sound for a movie.
class QueuedVoice final : public MovieSoundOutput, public SoundMixerSource {
 public:
  explicit QueuedVoice(std::shared_ptr<SoundMixer::Core> core) : m_core(std::move(core)) {
    m_core->Add(this);
  }
  ~QueuedVoice() override { m_core->Remove(this); }
  QueuedVoice(const QueuedVoice&) = delete;
  QueuedVoice& operator=(const QueuedVoice&) = delete;

  // Stores each frame as a stereo pair: mono is doubled, and channels after the second are
  // dropped. The samples are copied, so the caller may reuse its memory on return.
  void Queue(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels,
             std::uint32_t rate) override {
    if (!samples || channels == 0 || rate == 0) return;
    const std::lock_guard<std::mutex> hold(m_mutex);
    // One rate holds for the whole queue, so frames still waiting are played at the new rate too.
    if (rate != m_rate) m_rate = rate;
    for (std::uint32_t i = 0; i < frames; ++i) {
      const std::int16_t* frame = samples + static_cast<std::size_t>(i) * channels;
      const auto left = static_cast<float>(frame[0]);
      const float right = channels > 1 ? static_cast<float>(frame[1]) : left;
      m_frames.push_back(left);
      m_frames.push_back(right);
    }
  }
  double PlayedSeconds() override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Source frames used up over the current rate, so this follows the sound mixed and stands
    // still during a pause.
    return m_rate ? m_played / m_rate : 0.0;
  }
  bool IsPlaying() override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    // Says whether frames are left, so a paused voice with sound waiting counts as playing.
    return m_frames.size() >= 2;
  }
  void Pause(bool paused) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_paused = paused;
  }
  // Empties the queue and restarts the played time; the rate, gain and pause stay.
  void Flush() override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_frames.clear();
    m_played = 0.0;
    m_fraction = 0.0;
  }
  void SetGain(float gain) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_gain = std::max(gain, 0.0f);
  }

  void MixInto(float* left, float* right, std::uint32_t frames) override {
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (m_paused || m_rate == 0) return;
    float* const accumulators[2] = {left, right};
    const double step = static_cast<double>(m_rate) / SoundMixer::kRate;
    // When the queue runs dry, the remaining output is left untouched by this voice, and frames
    // queued later are picked up by a following mix.
    for (std::uint32_t i = 0; i < frames && m_frames.size() >= 2; ++i) {
      const auto fraction = static_cast<float>(m_fraction);
      const bool hasNext = m_frames.size() >= 4;
      for (std::size_t c = 0; c < 2; ++c) {
        const float a = m_frames[c];
        // The last frame waiting has nothing to lean towards and is held.
        const float b = hasNext ? m_frames[2 + c] : a;
        accumulators[c][i] += (a + (b - a) * fraction) * m_gain;
      }
      m_fraction += step;
      // May drop several frames at once: a rate of 88200 steps by 2 and uses up two pairs for each
      // output frame.
      while (m_fraction >= 1.0 && m_frames.size() >= 2) {
        m_fraction -= 1.0;
        m_frames.pop_front();
        m_frames.pop_front();
        m_played += 1.0;
      }
    }
  }

 private:
  std::shared_ptr<SoundMixer::Core> m_core;
  std::mutex m_mutex;
  std::deque<float> m_frames;  // stereo pairs
  std::uint32_t m_rate = 0;
  double m_played = 0.0;
  double m_fraction = 0.0;
  float m_gain = 1.0f;
  bool m_paused = false;
};

}  // namespace

class MixListener final : public SoundListener {
 public:
  explicit MixListener(SoundMixer::Core& core) : m_core(core) {}
  void SetAllParameters(const SoundListenerParameters& parameters, bool deferred) override {
    const std::lock_guard<std::mutex> hold(m_core.mutex);
    if (deferred) {
      m_core.pendingListener = parameters;
      m_core.listenerPending = true;
    } else {
      m_core.listener = parameters;
      m_core.listenerPending = false;
    }
  }
  SoundListenerParameters GetAllParameters() const override {
    const std::lock_guard<std::mutex> hold(m_core.mutex);
    return m_core.listenerPending ? m_core.pendingListener : m_core.listener;
  }
  // Holds the core's lock throughout, so a mix hears the listener and the buffers either all
  // before or all after the commit.
  void CommitDeferredSettings() override {
    const std::lock_guard<std::mutex> hold(m_core.mutex);
    if (m_core.listenerPending) m_core.listener = m_core.pendingListener;
    m_core.listenerPending = false;
    for (SoundMixerSource* source : m_core.sources) {
      // Queued voices are in the same list but have no position to commit.
      if (auto* buffer = dynamic_cast<MixBuffer*>(source)) buffer->Commit();
    }
  }

 private:
  // A plain reference, because the listener is a member of the core it refers to; a shared pointer
  // here would keep that core alive for good.
  SoundMixer::Core& m_core;
};

namespace {
struct CoreWithListener : SoundMixer::Core {
  // The base is complete before this member is built, so the listener may take a reference to it.
  CoreWithListener() : listenerObject(*this) {}
  MixListener listenerObject;
};
}  // namespace

// The shared pointer remembers the derived type for deletion, so Core itself needs no virtual
// destructor. The cast in Listener depends on this being the type made here.
SoundMixer::SoundMixer() : m_core(std::make_shared<CoreWithListener>()) {}

SoundMixer::~SoundMixer() = default;

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const SoundFormat& format, std::uint32_t bytes,
                                                      std::uint32_t flags) {
  if (!IsPlayableSoundFormat(format)) return nullptr;
  // Whole blocks keep the frame count exact: 4094 bytes at an alignment of 4 are refused.
  if (bytes == 0 || bytes % format.blockAlign != 0) return nullptr;
  if ((flags & kSoundCtrl3d) && format.channels != 1) return nullptr;
  return std::make_unique<MixBuffer>(m_core, format, bytes, flags);
}

SoundListener& SoundMixer::Listener() {
  return static_cast<CoreWithListener&>(*m_core).listenerObject;
}

void SoundMixer::SetReverbPreset(std::uint32_t preset) {
  m_core->reverb.store(preset);
}

std::uint32_t SoundMixer::ReverbPreset() const {
  return m_core->reverb.load();
}

// The list and its index are cleared together, since an index left behind would point past the
// emptied list.
void SoundMixer::RecordVoices(bool on) {
  const std::lock_guard<std::mutex> hold(m_core->mutex);
  m_core->recordVoices = on;
  m_core->voices.clear();
  m_core->voiceOf.clear();
}

// Returns a copy, which stays valid while later mixes add to the record.
std::vector<HeardVoice> SoundMixer::HeardVoices() const {
  const std::lock_guard<std::mutex> hold(m_core->mutex);
  return m_core->voices;
}

void SoundMixer::SetWindowFocus(bool focused) {
  m_core->focused.store(focused);
}

std::unique_ptr<MovieSoundOutput> SoundMixer::CreateQueuedVoice() {
  return std::make_unique<QueuedVoice>(m_core);
}

// Needs room for 2 x frames samples in out. Buffers and voices cannot be added or removed until it
// is done.
void SoundMixer::Mix(std::int16_t* out, std::uint32_t frames) {
  const std::lock_guard<std::mutex> hold(m_core->mutex);
  std::vector<float>& left = m_core->left;
  std::vector<float>& right = m_core->right;
  // Clears the sums of the last mix and reuses the memory unless more frames are asked for than
  // before.
  left.assign(frames, 0.0f);
  right.assign(frames, 0.0f);
  for (SoundMixerSource* source : m_core->sources) source->MixInto(left.data(), right.data(), frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // The clamp has to precede the cast, as converting a float outside the integer's range is
    // undefined. The cast drops the decimals towards 0.
    out[2 * i] = static_cast<std::int16_t>(std::clamp(left[i], -32768.0f, 32767.0f));
    out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(right[i], -32768.0f, 32767.0f));
  }
}

}  // namespace platform

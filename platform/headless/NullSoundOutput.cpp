/*
 * Mixes sound into a scratch buffer that is dropped unless recording is on. Render does the
 * mixing, called either directly or by a thread that turns the time passed on a clock into frames
 * due. One mutex covers the scratch buffer, the recording and its switch, so a change to recording
 * falls between two blocks.
 */
#include "platform/headless/NullSoundOutput.h"

#include <algorithm>
#include <chrono>

namespace platform {

NullSoundOutput::~NullSoundOutput() {
  // The flag is cleared before the join because both loops of the thread end on it; joining first
  // would wait forever. The thread uses this object's members, so it must have ended before they
  // are destroyed.
  m_run.store(false);
  if (m_thread.joinable()) m_thread.join();
}

void NullSoundOutput::Render(std::uint32_t frames) {
  const std::lock_guard<std::mutex> hold(m_recordMutex);
  m_scratch.resize(static_cast<std::size_t>(frames) * kChannels);
  Mix(m_scratch.data(), frames);
  if (m_recording) m_recorded.insert(m_recorded.end(), m_scratch.begin(), m_scratch.end());
  m_frames.fetch_add(frames);
}

void NullSoundOutput::StartRealClock() {
  StartClock(nullptr);
}

void NullSoundOutput::FollowClock(const Clock& clock) {
  StartClock(&clock);
}

void NullSoundOutput::StartClock(const Clock* clock) {
  // Only the first start takes effect: the flag stays set until destruction, so a later call with
  // another clock changes nothing.
  if (m_run.exchange(true)) return;
  using Steady = std::chrono::steady_clock;
  const Steady::time_point realStart = Steady::now();
  const auto now = [clock, realStart]() -> std::uint64_t {
    if (clock) return clock->NowNanoseconds();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - realStart).count());
  };
  // Read on the caller's thread, so the time the new thread needs to start up is counted and
  // mixed.
  const std::uint64_t start = now();
  m_thread = std::thread([this, now, start] {
    constexpr std::uint64_t kSecond = 1000000000;
    std::uint64_t done = 0;
    while (m_run.load()) {
      // Whole seconds and the rest apart: no product overflows.
      const std::uint64_t elapsed = now() - start;
      // After 2.5 s this gives 2 * kRate + kRate / 2. The total is worked out afresh from the
      // start each time, so rounding down does not add up over many wakes.
      const std::uint64_t due = elapsed / kSecond * kRate + elapsed % kSecond * kRate / kSecond;
      // A clock that jumped far is caught up a second at a time, so the
      // scratch buffer stays small.
      while (due > done && m_run.load()) {
        const auto frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(due - done, kRate));
        Render(frames);
        done += frames;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

void NullSoundOutput::SetRecording(bool on) {
  const std::lock_guard<std::mutex> hold(m_recordMutex);
  m_recording = on;
}

bool NullSoundOutput::IsRecording() const {
  const std::lock_guard<std::mutex> hold(m_recordMutex);
  return m_recording;
}

std::vector<std::int16_t> NullSoundOutput::Recorded() const {
  const std::lock_guard<std::mutex> hold(m_recordMutex);
  return m_recorded;
}

void NullSoundOutput::ClearRecording() {
  const std::lock_guard<std::mutex> hold(m_recordMutex);
  m_recorded.clear();
}

}  // namespace platform

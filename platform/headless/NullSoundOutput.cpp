#include "platform/headless/NullSoundOutput.h"

#include <chrono>

namespace platform {

NullSoundOutput::~NullSoundOutput() {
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
  if (m_run.exchange(true)) return;
  m_thread = std::thread([this] {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    std::uint64_t done = 0;
    while (m_run.load()) {
      const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
      const auto due = static_cast<std::uint64_t>(seconds * kRate);
      if (due > done) {
        Render(static_cast<std::uint32_t>(due - done));
        done = due;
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

/*
 * Turns a monotonic nanosecond clock into ticks, float seconds and per-frame deltas. GetTime and
 * GetDelta both go through ReadCounter, which picks the clock through Source and subtracts a
 * shared origin. GetDelta also moves the last counter forward, so an extra call shortens the step
 * that the next Update sees.
 */
#include "engine/core/QyClockManager.h"

#include "engine/common/QyFatal.h"
#include "platform/Platform.h"

QyClockManager* QyClockManager::ms_pInstance = nullptr;

QyClockManager::QyClockManager(platform::Clock* clock) : m_pClock(clock) {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  std::int64_t counter = 0;
  std::int64_t frequency = FREQUENCY;
  // With a clock present this read sets the origin and yields 0, so the first delta is measured
  // from here.
  ReadCounter(counter, frequency);
  m_dReciprocalFrequency = 1.0 / static_cast<double>(frequency);
  m_iLastCounter = counter;
}

QyClockManager::~QyClockManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClockManager& QyClockManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyClockManager::Get: there is no clock manager");
  return *ms_pInstance;
}

int QyClockManager::Init() {
  SetName("QyClockManager");
  return 1;
}

void QyClockManager::Shutdown() {
  QyManagerBase::Shutdown();
  ClearHistory();
}

platform::Clock* QyClockManager::Source() const {
  if (platform::Clock* clock = m_pClock.load()) return clock;
  platform::Platform* current = platform::CurrentPlatformOrNull();
  return current ? &current->clock() : nullptr;
}

void QyClockManager::ReadCounter(std::int64_t& counter, std::int64_t& frequency) {
  frequency = FREQUENCY;
  platform::Clock* clock = Source();
  if (!clock) {
    counter = 0;
    return;
  }
  const auto now = static_cast<std::int64_t>(clock->NowNanoseconds());
  // The first read that finds a clock fixes the origin (normally the one in
  // the constructor).
  std::int64_t origin = m_iOrigin.load();
  // When another thread sets the origin first, the failed exchange loads that thread's value into
  // origin, so both subtract the same number.
  if (origin < 0 && m_iOrigin.compare_exchange_strong(origin, now)) origin = now;
  counter = now - origin;
}

std::uint32_t QyClockManager::GetTickCount() {
  platform::Clock* clock = Source();
  return clock ? clock->TickCountMs() : 0;
}

float QyClockManager::GetTime() {
  std::int64_t counter = 0;
  std::int64_t frequency = FREQUENCY;
  ReadCounter(counter, frequency);
  return static_cast<float>(static_cast<double>(counter) / static_cast<double>(frequency));
}

float QyClockManager::GetDelta() {
  std::int64_t counter = 0;
  std::int64_t frequency = FREQUENCY;
  ReadCounter(counter, frequency);
  // Update raises the frame count before calling here, so within it this runs at frames 600, 1200
  // and so on.
  if (GetFrameCount() % 600 == 0) m_dReciprocalFrequency = 1.0 / static_cast<double>(frequency);
  // Subtracting as integers keeps single nanoseconds however large the counter has grown; rounding
  // to float happens only on the small difference.
  const std::int64_t ticks = counter - m_iLastCounter;
  m_iLastCounter = counter;
  return static_cast<float>(static_cast<double>(ticks) * m_dReciprocalFrequency);
}

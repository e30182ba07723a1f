#pragma once
// The engine's clock on the platform's monotonic clock.

#include <atomic>
#include <cstdint>

#include "engine/core/QyClockManagerBase.h"

namespace platform {
class Clock;
}  // namespace platform

/// The engine's clock: reads a monotonic clock in nanoseconds (frequency
/// 1e9), counting from the manager's construction in 64-bit ticks, and hands
/// out float seconds. The clock is the one given to the constructor (or
/// `SetClock`), else the clock of the platform in force.
///
/// Every read is direct, on the calling thread: a monotonic clock reads the
/// same on every processor, so no sampling thread is needed. Any thread may
/// call `GetTime` and `GetTickCount`; `GetDelta` belongs to the main thread.
class QyClockManager : public QyClockManagerBase {
 public:
  /// Frequency of the counter: ticks per second.
  static constexpr std::int64_t FREQUENCY = 1000000000;

  /// Reads the counter once (the origin of `GetTime` and the first delta).
  /// `clock`, when given, is read instead of the platform's; not owned.
  explicit QyClockManager(platform::Clock* clock = nullptr);
  ~QyClockManager() override;

  /// The clock manager; a fatal error when none exists.
  static QyClockManager& Get();
  /// The clock manager, or null.
  static QyClockManager* Find() { return ms_pInstance; }

  /// Names the manager "QyClockManager"; returns 1.
  int Init() override;
  /// The manager shutdown, then the history is emptied.
  void Shutdown() override;

  /// The platform's tick count in milliseconds; 0 without a clock.
  std::uint32_t GetTickCount() override;
  /// Seconds since the manager's construction, rounded to float; 0 without
  /// a clock.
  float GetTime() override;
  /// Seconds since the previous `GetDelta` (the first: since construction),
  /// from the 64-bit tick difference.
  float GetDelta() override;

  /// The ticks since the manager's construction and the frequency.
  void ReadCounter(std::int64_t& counter, std::int64_t& frequency);

  /// Reads `clock` from now on (null: the platform's). The origin stays.
  void SetClock(platform::Clock* clock) { m_pClock.store(clock); }

 private:
  static QyClockManager* ms_pInstance;

  // The clock read, or null for none.
  platform::Clock* Source() const;

  std::atomic<platform::Clock*> m_pClock{nullptr};
  // Nanoseconds of the source at construction; -1 until a source was read.
  std::atomic<std::int64_t> m_iOrigin{-1};
  double m_dReciprocalFrequency = 1.0 / static_cast<double>(FREQUENCY);
  std::int64_t m_iLastCounter = 0;
};

#pragma once
// The engine's clock.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

/// Priority of the clock manager (the input manager's too).
inline constexpr std::int32_t QY_CLOCK_MANAGER_PRIORITY = -990;

/// Tells the current time. The per-frame step (delta, smoothing, pause,
/// time scale) is not kept yet. Reads the clock of the platform in force.
class QyClockManager : public QyManagerBase {
 public:
  QyClockManager();
  ~QyClockManager() override;

  /// The clock manager; a fatal error when none exists.
  static QyClockManager& Get();
  /// The clock manager, or null.
  static QyClockManager* Find() { return ms_pInstance; }

  /// Names the manager "QyClockManager"; returns 1.
  int Init() override;

  /// Current time in seconds from the platform clock's origin, rounded to
  /// float (its resolution coarsens as the origin recedes); 0 without a platform.
  virtual float GetTime();

 private:
  static QyClockManager* ms_pInstance;
};

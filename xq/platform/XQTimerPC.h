#pragma once
// The pausable timer over the engine clock.

#include "xq/platform/XQTimer.h"

/// A timer on the engine clock manager's time (float seconds). It starts
/// paused at 0. While paused it holds the last value `GetTime` read.
class XQTimerPC : public XQTimer {
 public:
  XQTimerPC();

  /// Takes a new sample while running; the last sample minus the start.
  float GetTime() override;
  /// Paused; the start moves to the last sample, so the timer reads 0.
  void Reset() override;
  /// When paused: the start moves by the time spent paused; running.
  void Resume() override;
  /// Paused.
  void Pause() override;

 private:
  static float Now();

  bool m_running = false;
  float m_start;
  float m_lastSample;
};

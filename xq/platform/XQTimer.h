#pragma once
// The framework's pausable timer.

/// A timer that reads seconds since it was last reset, stands still while
/// paused and goes on from where it stood when resumed.
class XQTimer {
 public:
  XQTimer() = default;
  virtual ~XQTimer() = default;
  XQTimer(const XQTimer&) = delete;
  XQTimer& operator=(const XQTimer&) = delete;

  /// Seconds on the timer.
  virtual float GetTime() = 0;
  /// Pauses the timer at 0.
  virtual void Reset() = 0;
  /// Lets a paused timer run on from its value.
  virtual void Resume() = 0;
  /// Stops the timer at the value it last read.
  virtual void Pause() = 0;
};

#pragma once
// An effect that changes something over a target time.

#include <vector>

/// An effect that runs for its target time once started, advancing its
/// state with each update, then sets its end state and stops. A repeating
/// effect starts again with the time left over; otherwise the effects
/// chained to it start and take that time. Main thread only.
///
/// Fatal assertions: a negative target time at a start ("Target time for
/// effect is negative; This is quite simply ridiculous.", the start does not
/// happen), a negative or undefined time step ("deltaTime>=0.0f", the update
/// does not happen) and a repeat of 0.05 s or less with time left over
/// ("m_targetTime > 0.05f", the effect stops there instead of looping).
class XQTimedEffect {
 public:
  XQTimedEffect() = default;
  virtual ~XQTimedEffect() = default;
  XQTimedEffect(const XQTimedEffect&) = delete;
  XQTimedEffect& operator=(const XQTimedEffect&) = delete;

  /// Starts the effect when it is not running: elapsed 0, running,
  /// `OnStart`, `Apply`.
  void Start();
  /// Advances a running effect by `deltaTime` seconds (see the class).
  void Update(float deltaTime);
  /// Starts every chained effect that is not running and, when `remainder`
  /// is above 0, updates each by it.
  void StartChained(float remainder);
  /// Sets the end state and stops: `Finish`, elapsed 0, not running.
  void Reset();

  /// Adds an effect (not owned) to start when this one ends.
  void AddChained(XQTimedEffect* effect) { m_chained.push_back(effect); }
  float GetTargetTime() const { return m_targetTime; }
  void SetTargetTime(float seconds) { m_targetTime = seconds; }
  bool GetRepeat() const { return m_repeat; }
  void SetRepeat(bool repeat) { m_repeat = repeat; }
  bool IsRunning() const { return m_running; }
  float GetElapsed() const { return m_elapsed; }

 protected:
  /// Called by `Start` before the first `Apply`.
  virtual void OnStart() {}
  /// Sets the end state.
  virtual void Finish() {}
  /// Advances the state by `seconds`.
  virtual void Advance(float /*seconds*/) {}
  /// Applies the state to whatever the effect changes.
  virtual void Apply() {}

 private:
  bool m_running = false;
  float m_elapsed = 0.0f;
  float m_targetTime = 0.0f;
  bool m_repeat = false;
  std::vector<XQTimedEffect*> m_chained;
};

#pragma once
// The frame-step logic of the engine's clock.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/core/QyManagerBase.h"

/// Priority of the clock manager (the input manager's too).
inline constexpr std::int32_t QY_CLOCK_MANAGER_PRIORITY = -990;

/// Once per frame (`Update`) measures the time since the previous frame,
/// limits it to 0.2 s, smooths it over the last five frames, scales it, and
/// keeps running totals. The frame fields (frame delta, total time, whole
/// seconds and fraction, paused, time scale) are read and written directly
/// by their users on the main thread; other threads may read them without
/// locks.
class QyClockManagerBase : public QyManagerBase {
 public:
  /// Longest frame step counted, in seconds.
  static constexpr float MAX_STEP = 0.2f;
  /// Frames the step is smoothed over.
  static constexpr std::uint32_t HISTORY_LENGTH = 5;

  /// Priority -990; base flag bit 3 cleared; time scale 1, not paused.
  QyClockManagerBase();

  /// One frame: the frame count rises; the step (`GetDelta`, at most 0.2 s)
  /// enters the history, whose mean becomes the smoothed delta; the frame
  /// delta is that times the time scale (0 while paused) and is added to the
  /// total time and to whole seconds and fraction (a fraction above 1.0 is
  /// carried into the whole seconds).
  void Update() override;
  /// Clears whole seconds and fraction; the history, the total time and the
  /// frame count stay. Returns 1.
  int Reset() override;
  void DebugRender() override {}

  /// The system tick count in milliseconds.
  virtual std::uint32_t GetTickCount() = 0;
  /// The current time in seconds.
  virtual float GetTime() = 0;
  /// Seconds since the previous `GetDelta`.
  virtual float GetDelta() = 0;

  std::uint32_t GetFrameCount() const { return m_uiFrameCount; }
  /// The step of the current frame: smoothed, scaled, 0 while paused. The
  /// value the engine uses.
  float GetFrameDelta() const { return m_fFrameDelta; }
  void SetFrameDelta(float delta) { m_fFrameDelta = delta; }
  /// The smoothed step before scaling.
  float GetSmoothedDelta() const { return m_fSmoothedDelta; }
  /// 1 / (smoothed delta x time scale), also while paused.
  float GetReciprocalStep() const { return m_fReciprocalStep; }
  /// Sum of all frame deltas.
  float GetTotalTime() const { return m_fTotalTime; }
  void SetTotalTime(float seconds) { m_fTotalTime = seconds; }
  /// The same sum kept as whole seconds plus a fraction.
  std::uint32_t GetWholeSeconds() const { return m_uiWholeSeconds; }
  void SetWholeSeconds(std::uint32_t seconds) { m_uiWholeSeconds = seconds; }
  float GetFraction() const { return m_fFraction; }
  void SetFraction(float fraction) { m_fFraction = fraction; }
  /// Non-zero freezes game time.
  std::uint32_t GetPaused() const { return m_uiPaused; }
  void SetPaused(std::uint32_t paused) { m_uiPaused = paused; }
  float GetTimeScale() const { return m_fTimeScale; }
  void SetTimeScale(float scale) { m_fTimeScale = scale; }
  /// The recent steps (at most `HISTORY_LENGTH`).
  const QyArray<float>& GetHistory() const { return m_aHistory; }

 protected:
  /// Empties the history.
  void ClearHistory() {
    m_aHistory.Clear();
    m_uiRingPosition = 0;
  }

 private:
  std::uint32_t m_uiFrameCount = 0;
  std::uint32_t m_uiHistoryLength = HISTORY_LENGTH;
  std::uint32_t m_uiRingPosition = 0;
  QyArray<float> m_aHistory{16};
  float m_fFrameDelta = 0.0f;
  float m_fSmoothedDelta = 0.0f;
  float m_fReciprocalStep = 0.0f;
  float m_fTotalTime = 0.0f;
  std::uint32_t m_uiWholeSeconds = 0;
  float m_fFraction = 0.0f;
  std::uint32_t m_uiPaused = 0;
  float m_fTimeScale = 1.0f;
};

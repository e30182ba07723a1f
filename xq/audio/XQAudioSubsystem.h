#pragma once
// A part of the framework's audio with its own volume state machine.

#include <cstdint>
#include <memory>

class XQAudioEnvelopeMultiStageLinear;
class XQAudioEnvelopeMultiStageLinearDefinition;
class XQRendererQy;

/// The states of a subsystem's volume state machine.
enum XQAudioSubsystemState : std::int32_t {
  XQ_AUDIO_SUBSYSTEM_UP = 0,
  XQ_AUDIO_SUBSYSTEM_FADING_DOWN = 1,
  XQ_AUDIO_SUBSYSTEM_DOWN = 2,
  XQ_AUDIO_SUBSYSTEM_FADING_UP = 3,
  XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP = 4,
  XQ_AUDIO_SUBSYSTEM_STOPPED = 5,
  XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL = 6,
  XQ_AUDIO_SUBSYSTEM_PAUSED = 7,
};

/// A piece of the game's audio (the audio system, speech, music, effects)
/// with one volume state machine: a fade gain driven through eight states by
/// a two-point linear envelope, a master gain, a default gain and a duck gain
/// that lowers it while speech plays. Derived classes react to the state
/// changes through the entry and exit hooks and apply fade x master x duck to
/// their sounds. Main thread only.
class XQAudioSubsystem {
 public:
  /// Fade times in seconds after construction.
  static constexpr float kFadeUpTime = 0.5f;
  static constexpr float kFadeDownTime = 0.6f;
  static constexpr float kFadeToTime = 1.0f;
  /// Attenuation of a ducked subsystem (dB).
  static constexpr float kDuckAttenuation = 4.5f;

  XQAudioSubsystem();
  virtual ~XQAudioSubsystem();
  XQAudioSubsystem(const XQAudioSubsystem&) = delete;
  XQAudioSubsystem& operator=(const XQAudioSubsystem&) = delete;

  /// Releases what the subsystem plays; nothing here.
  virtual void Shutdown() {}
  /// The frame step: the current state's update hook, the duck, the fade gain.
  virtual void Update(float dt);
  /// Only while paused: back to the state `Pause` left.
  virtual void Resume();
  /// `StopAll`, then keeps the state (even the paused one) and enters the
  /// paused state, which the audio system does not update.
  virtual void Pause();
  /// Only while fading down or down: fades to 1 (or to the level a held
  /// `FadeTo` had reached) over the fade-up time.
  virtual void FadeUp();
  /// Fades to 0 over the fade-down time (straight to down when that time is
  /// 0); a `FadeTo` in progress is held and resumed after the next fade up.
  virtual void FadeDown();
  /// Only in states up to fading up: fades to 0 and stops.
  virtual void FadeDownAndStop();
  /// Stops at once everything the subsystem plays; nothing here.
  virtual void StopAll() {}
  /// Fades to `gain` over the fade-to time (from up or down); with a fade-to
  /// time of 0 the gain changes at once in any state.
  virtual void FadeTo(float gain);
  virtual void SetMasterGain(float gain) { m_masterGain = gain; }
  /// Overwrites the fade gain.
  virtual void SetFadeGain(float gain) { m_fadeGain = gain; }
  virtual float GetMasterGain() const { return m_masterGain; }
  virtual float GetDefaultGain() const { return m_defaultGain; }
  /// Prints the subsystem's state when the debug flag is set; returns the y
  /// below the last line (`y` here).
  virtual std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y);
  /// Default gain = the gain of the default attenuation (0 dB here).
  virtual void ResetDefaultGain();
  /// Fade gain = 1 when down, else the envelope's value.
  virtual void UpdateFadeGain();

  // Per-state update hooks (the fading ones advance the envelope).
  virtual void UpdateUp(float dt);
  virtual void UpdateFadingDown(float dt);
  virtual void UpdateDown(float dt);
  virtual void UpdateFadingUp(float dt);
  virtual void UpdateFadingToStop(float dt);
  virtual void UpdateStopped(float dt);
  virtual void UpdateFadingToLevel(float dt);
  // Entry hooks; empty here.
  virtual void EnterUp() {}
  virtual void EnterFadingDown() {}
  virtual void EnterDown() {}
  virtual void EnterFadingUp() {}
  virtual void EnterFadingToStop() {}
  virtual void EnterStopped() {}
  virtual void EnterFadingToLevel() {}
  // Exit hooks; empty here but for `LeaveDown`, which sets the fade gain to 1.
  virtual void LeaveUp() {}
  virtual void LeaveFadingDown() {}
  virtual void LeaveDown();
  virtual void LeaveFadingUp() {}
  virtual void LeaveFadingToStop() {}
  virtual void LeaveStopped() {}
  virtual void LeaveFadingToLevel() {}

  /// The exit hook of `from` and the entry hook of `to` (states 0..6 only;
  /// the paused state has none), then `to` is the state.
  void ChangeState(std::int32_t from, std::int32_t to);
  bool IsPaused() const { return m_state == XQ_AUDIO_SUBSYSTEM_PAUSED; }
  /// Asks for the duck for the next `UpdateDuck` (the owner asks every frame).
  void SetDuckRequest(bool request) { m_duckRequest = request; }
  /// Lowers the duck gain towards the duck level in 0.25 s while asked,
  /// otherwise raises it back to 1 in 1.5 s; clears the request.
  void UpdateDuck(float dt);

  std::int32_t GetState() const { return m_state; }
  std::int32_t GetSavedState() const { return m_savedState; }
  float GetFadeGain() const { return m_fadeGain; }
  float GetDuckGain() const { return m_duckGain; }
  /// The gain the subsystem applies to its sounds: fade x master x duck.
  float GetAppliedGain() const { return m_fadeGain * m_masterGain * m_duckGain; }
  /// The fade time of `FadeTo` (the audio system sets it for all subsystems).
  void SetFadeToTime(float seconds) { m_fadeToTime = seconds; }
  float GetFadeToTime() const { return m_fadeToTime; }
  bool IsFadePending() const { return m_pendingFade; }
  bool GetDebugDisplay() const { return m_debugDisplay; }

 protected:
  /// Switches the debug display on for `DrawDebug` (nothing in the game does).
  void SetDebugDisplay(bool on) { m_debugDisplay = on; }
  void SetFadeUpTime(float seconds) { m_fadeUpTime = seconds; }
  void SetFadeDownTime(float seconds) { m_fadeDownTime = seconds; }
  void SetDefaultGain(float gain) { m_defaultGain = gain; }
  const XQAudioEnvelopeMultiStageLinear& GetEnvelope() const { return *m_envelope; }

 private:
  // Writes the two control points of the fade: g0 at 0 s to g1 at `seconds`.
  void WriteFade(float g0, float seconds, float g1);
  void StartFade();
  // Advances the envelope; true when it finished.
  bool AdvanceFade(float dt);

  std::int32_t m_state = XQ_AUDIO_SUBSYSTEM_UP;
  std::int32_t m_savedState = XQ_AUDIO_SUBSYSTEM_UP;
  float m_masterGain = 1.0f;
  float m_defaultGain = 1.0f;
  float m_fadeGain = 1.0f;
  float m_fadeUpTime = kFadeUpTime;
  float m_fadeDownTime = kFadeDownTime;
  float m_fadeToTime = kFadeToTime;
  float m_pendingTarget = 0.0f;
  float m_pendingTime = 0.0f;
  float m_heldGain = 0.0f;
  bool m_pendingFade = false;
  std::unique_ptr<XQAudioEnvelopeMultiStageLinear> m_envelope;
  // The envelope's own two-point definition (counted by the envelope).
  XQAudioEnvelopeMultiStageLinearDefinition* m_definition = nullptr;
  bool m_debugDisplay = false;
  float m_duckGain = 1.0f;
  bool m_duckRequest = false;
};

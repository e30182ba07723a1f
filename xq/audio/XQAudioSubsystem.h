#pragma once
// A part of the audio that can be paused as a whole.

/// A piece of the game's audio (the audio system, speech, music, effects)
/// that the audio system updates each frame and that can be paused: pausing
/// keeps what was playing so that it can go on later. The playing itself
/// comes with the game's audio. Main thread only.
class XQAudioSubsystem {
 public:
  XQAudioSubsystem() = default;
  virtual ~XQAudioSubsystem() = default;
  XQAudioSubsystem(const XQAudioSubsystem&) = delete;
  XQAudioSubsystem& operator=(const XQAudioSubsystem&) = delete;

  /// Keeps the subsystem's state and enters the paused state.
  virtual void Pause() { m_paused = true; }
  bool IsPaused() const { return m_paused; }

  /// The master gain of the subsystem's sounds, 0..1 (1 at first).
  virtual void SetMasterGain(float gain) { m_masterGain = gain; }
  float GetMasterGain() const { return m_masterGain; }

 private:
  bool m_paused = false;
  float m_masterGain = 1.0f;
};

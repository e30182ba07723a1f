#pragma once
// The platform's audio system.

#include <cstdint>

#include "xq/audio/XQAudioSubsystem.h"

class XQAudioEffectManager;
class XQAudioManager;
class XQAudioMusicSystem;
class XQAudioSpeechSystem;
class XQMatrix4;

/// The audio system the platform creates with itself. It owns nothing: it
/// refers to the audio manager the platform creates during start-up and to
/// the speech system, music system and effect manager the game application
/// sets (and clears before deleting them). Each frame it runs them in that
/// order, ducking music and effects while speech plays, and it forwards the
/// volume operations to all three. Main thread only.
class XQAudioSystem : public XQAudioSubsystem {
 public:
  XQAudioSystem() = default;
  /// `Shutdown` of every subsystem still set.
  ~XQAudioSystem() override;

  /// Forwarded to speech, music and effects, each when set, in that order;
  /// the audio system's own state does not change.
  void Shutdown() override;
  void FadeUp() override;
  void FadeDown() override;
  void FadeDownAndStop() override;
  void StopAll() override;
  void FadeTo(float gain) override;
  /// The three subsystems' displays, one below the other.
  std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) override;

  /// Once per game frame (nothing while paused; asserts "m_audioManager"):
  /// with a subsystem set, the audio manager's update and the listener at
  /// `listener` (the camera's world matrix); then speech, music and effects,
  /// each unless paused, the last two ducked while speech plays; then the
  /// audio manager's `EndUpdate`.
  virtual void Update(float seconds, const XQMatrix4& listener);
  /// The fade-to time of every subsystem set: a following `FadeTo` fades
  /// over `seconds` (0: at once).
  virtual void SetFadeTime(float seconds);

  XQAudioManager* GetAudioManager() const { return m_audioManager; }
  void SetAudioManager(XQAudioManager* audioManager) { m_audioManager = audioManager; }
  XQAudioSpeechSystem* GetSpeechSystem() const { return m_speechSystem; }
  void SetSpeechSystem(XQAudioSpeechSystem* system) { m_speechSystem = system; }
  XQAudioMusicSystem* GetMusicSystem() const { return m_musicSystem; }
  void SetMusicSystem(XQAudioMusicSystem* system) { m_musicSystem = system; }
  XQAudioEffectManager* GetEffectManager() const { return m_effectManager; }
  void SetEffectManager(XQAudioEffectManager* manager) { m_effectManager = manager; }

 private:
  // A subsystem's own frame step is not the system's: its frame is the
  // `Update` with the listener above.
  using XQAudioSubsystem::Update;

  template <typename Action>
  void ForEachSubsystem(Action action);

  XQAudioManager* m_audioManager = nullptr;
  XQAudioSpeechSystem* m_speechSystem = nullptr;
  XQAudioMusicSystem* m_musicSystem = nullptr;
  XQAudioEffectManager* m_effectManager = nullptr;
};

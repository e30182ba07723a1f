#pragma once
// The platform's audio system.

class XQAudioManager;

/// The audio system the platform creates with itself; it refers to the audio
/// manager that the platform creates during start-up (not owned).
class XQAudioSystem {
 public:
  XQAudioSystem() = default;
  virtual ~XQAudioSystem() = default;
  XQAudioSystem(const XQAudioSystem&) = delete;
  XQAudioSystem& operator=(const XQAudioSystem&) = delete;

  /// The audio manager, or null.
  XQAudioManager* GetAudioManager() const { return m_audioManager; }
  void SetAudioManager(XQAudioManager* audioManager) { m_audioManager = audioManager; }

 private:
  XQAudioManager* m_audioManager = nullptr;
};

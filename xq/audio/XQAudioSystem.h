#pragma once
// The platform's audio system.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "xq/audio/XQAudioSubsystem.h"

class XQAudioManager;
class XQMatrix4;

/// The audio system the platform creates with itself; it refers to the audio
/// manager that the platform creates during start-up (not owned) and to the
/// subsystems the game registers (speech, music, effects; not owned).
class XQAudioSystem : public XQAudioSubsystem {
 public:
  XQAudioSystem() = default;
  ~XQAudioSystem() override = default;

  /// The audio manager, or null.
  XQAudioManager* GetAudioManager() const { return m_audioManager; }
  void SetAudioManager(XQAudioManager* audioManager) { m_audioManager = audioManager; }

  /// Once per game frame: places the listener at `listener` (the camera's
  /// world matrix) for a frame of `seconds`. The listener, speech, music and
  /// effects it moves come with the game's audio.
  virtual void Update(float /*seconds*/, const XQMatrix4& /*listener*/) {}

  /// Adds a subsystem to those the system updates (once).
  void RegisterSubsystem(XQAudioSubsystem* subsystem) {
    if (subsystem && !IsRegistered(subsystem)) m_subsystems.push_back(subsystem);
  }
  /// Removes a subsystem; one not registered is ignored.
  void UnregisterSubsystem(XQAudioSubsystem* subsystem) {
    m_subsystems.erase(std::remove(m_subsystems.begin(), m_subsystems.end(), subsystem), m_subsystems.end());
  }
  std::size_t GetSubsystemCount() const { return m_subsystems.size(); }
  bool IsRegistered(const XQAudioSubsystem* subsystem) const {
    return std::find(m_subsystems.begin(), m_subsystems.end(), subsystem) != m_subsystems.end();
  }

 private:
  XQAudioManager* m_audioManager = nullptr;
  std::vector<XQAudioSubsystem*> m_subsystems;
};

#pragma once
// The audio listener that follows a camera.

#include <cstdint>

#include "platform/SoundOutput.h"

class QySgCameraNode;

/// The record that ties the sound device's listener to a camera: the camera
/// it follows (not counted: the camera that owns the record clears it) and
/// the listener's parameter block. Made by `QyAudioManager::CreateListener`;
/// the default camera owns it, the debug camera borrows it. A record
/// without a listener interface only keeps its parameters. Main thread only.
class QyAudioCameraListener {
 public:
  explicit QyAudioCameraListener(platform::SoundListener* listener = nullptr);
  virtual ~QyAudioCameraListener() = default;
  QyAudioCameraListener(const QyAudioCameraListener&) = delete;
  QyAudioCameraListener& operator=(const QyAudioCameraListener&) = delete;

  /// The camera followed, or null.
  QySgCameraNode* GetCamera() const { return m_pCamera; }
  void SetCamera(QySgCameraNode* camera) { m_pCamera = camera; }

  /// Copies the camera's place into the listener (x negated: position,
  /// front, top, and a per-frame velocity), commits every deferred 3D value
  /// and sets the manager's listener position (not negated). Nothing
  /// without a camera; only the parameters without a listener interface.
  virtual void Update();

  /// The listener parameters: position, front and top (x, y, z each).
  const float* GetPosition() const { return m_Parameters.position; }
  const float* GetFront() const { return m_Parameters.front; }
  const float* GetTop() const { return m_Parameters.top; }
  const platform::SoundListenerParameters& GetParameters() const { return m_Parameters; }

 private:
  QySgCameraNode* m_pCamera = nullptr;
  platform::SoundListener* m_pListener;
  platform::SoundListenerParameters m_Parameters;
};

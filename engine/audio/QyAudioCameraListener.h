#pragma once
// The audio listener that follows a camera.

#include <cstdint>

class QySgCameraNode;

/// The record that ties the audio listener to a camera: the camera it
/// follows (not counted: the camera that owns the record clears it), and
/// the listener's parameter block. Made by
/// `QyAudioManager::CreateSoundObject`; the default camera owns it, the
/// debug camera borrows it.
///
/// So far there is no sound device, so there is no listener interface to
/// submit to: `Update` copies the camera's place into the parameters only.
/// Main thread only.
class QyAudioCameraListener {
 public:
  QyAudioCameraListener() = default;
  virtual ~QyAudioCameraListener() = default;
  QyAudioCameraListener(const QyAudioCameraListener&) = delete;
  QyAudioCameraListener& operator=(const QyAudioCameraListener&) = delete;

  /// The camera followed, or null.
  QySgCameraNode* GetCamera() const { return m_pCamera; }
  void SetCamera(QySgCameraNode* camera) { m_pCamera = camera; }

  /// Copies the camera's world orientation (front and top) and position
  /// into the listener parameters, x components negated; nothing without a
  /// camera.
  virtual void Update();

  /// The listener parameters: position, front and top (x, y, z each).
  const float* GetPosition() const { return m_afPosition; }
  const float* GetFront() const { return m_afFront; }
  const float* GetTop() const { return m_afTop; }

 private:
  QySgCameraNode* m_pCamera = nullptr;
  float m_afPosition[3] = {};
  float m_afFront[3] = {0.0f, 0.0f, 1.0f};
  float m_afTop[3] = {0.0f, 1.0f, 0.0f};
};

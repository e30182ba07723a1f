#pragma once
// The framework's camera over the engine.

#include <memory>

#include "xq/graphics3d/XQFrameQy.h"

/// A camera of the renderer binding: its placement (a frame, the identity
/// when made) and its horizontal field of view in degrees (60 when made).
/// The renderer copies both to the engine's camera each frame; the planes,
/// projection and the engine camera it holds come with the renderer
/// binding. Owned by the renderer. Main thread only.
class XQCameraQy {
 public:
  XQCameraQy() : m_frame(std::make_unique<XQFrameQy>()) {}
  virtual ~XQCameraQy() = default;
  XQCameraQy(const XQCameraQy&) = delete;
  XQCameraQy& operator=(const XQCameraQy&) = delete;

  /// The camera's frame (owned by the camera).
  XQFrameQy* GetFrame() const { return m_frame.get(); }
  float GetFieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }

 private:
  std::unique_ptr<XQFrameQy> m_frame;
  float m_fieldOfView = 60.0f;
};

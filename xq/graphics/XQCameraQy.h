#pragma once
// The framework's camera over the engine.

#include <cstdint>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "xq/graphics/XQCamera.h"
#include "xq/graphics/XQFrameQy.h"
#include "xq/maths/XQMatrix4.h"

class QySgCameraNode;

/// A camera of the renderer binding over the engine camera manager's
/// current camera at the time it is made (a counted reference; none
/// without an engine). Its frame's local transform starts as the identity
/// and its field of view at 60 degrees; it sets the engine camera's planes
/// to 0.1 and 10000. Without an engine camera it keeps the planes itself.
/// The renderer copies the frame and field of view to the engine camera
/// each frame. Owned by the renderer. Main thread only.
class XQCameraQy : public XQCamera {
 public:
  XQCameraQy();
  ~XQCameraQy() override;

  XQFrame* GetFrame() const override { return m_frame.get(); }
  /// The engine camera's near distance; setting it marks the engine camera
  /// changed.
  float GetNearPlane() const override;
  void SetNearPlane(float distance) override;
  float GetFarPlane() const override;
  void SetFarPlane(float distance) override;
  std::int32_t IsAvailable() const override { return 1; }
  void SetViewport(std::int32_t /*viewport*/) override {}
  /// The view matrix of the engine camera manager's current camera, which
  /// is marked changed; the identity without one.
  const XQMatrix4& GetViewMatrix() override;
  void SetProjection(std::int32_t /*projection*/) override {}
  XQVector2 GetOffset() const override { return m_offset; }
  void SetOffset(float x, float y) override { m_offset = XQVector2(x, y); }
  XQVector2 GetSecondPair() const override { return m_secondPair; }
  void OnFieldOfViewChanged(const XQVector2& /*tangents*/) override {}
  float GetFieldOfView() const override { return m_fieldOfView; }
  /// While the camera is valid: stores the field of view and reports the
  /// tangents (t, k t) of half of it, k = 3/4 for aspect mode 0, 9/16 for
  /// mode 1 and 0 otherwise.
  void SetFieldOfView(float degrees) override;
  void ProjectToScreen(const XQVector3& point, XQVector2& xy, std::int32_t& ok) override;
  void ProjectToView(const XQVector3& point, XQVector2& xy, std::int32_t& ok) override;
  void SetClipWindow(float /*x*/, float /*y*/, float /*size*/) override {}
  std::int32_t GetKind(std::int32_t /*viewport*/) const override { return 2; }

  /// Whether the field of view is set and the renderer syncs this camera.
  bool IsValid() const { return m_valid != 0; }
  void SetValid(bool valid) { m_valid = valid ? 1 : 0; }
  std::int32_t GetAspectMode() const { return m_aspectMode; }
  /// The engine camera, or null.
  QySgCameraNode* GetEngineCamera() const;

 private:
  std::int32_t m_valid = 1;
  QyNodePtr m_engineCamera;
  std::unique_ptr<XQFrameQy> m_frame;
  XQVector2 m_offset{0.0f, 0.0f};
  XQVector2 m_secondPair{0.0f, 0.0f};
  std::int32_t m_aspectMode = 0;
  float m_fieldOfView = 60.0f;
  // The planes while there is no engine camera.
  float m_nearPlane = 0.1f;
  float m_farPlane = 10000.0f;
  XQMatrix4 m_viewMatrix;
};

#pragma once
// The framework's camera interface.

#include <cstdint>

#include "xq/maths/XQVector2.h"

class XQFrame;
class XQMatrix4;
class XQVector3;

/// A camera: a frame that places it, near and far planes, a field of view
/// in degrees, an offset and projection of points to the view and the
/// screen. `m_screenScale` multiplies screen projections; it starts at
/// (1, 1) and nothing in the framework changes it. Main thread only.
class XQCamera {
 public:
  XQCamera() = default;
  virtual ~XQCamera() = default;
  XQCamera(const XQCamera&) = delete;
  XQCamera& operator=(const XQCamera&) = delete;

  /// The frame that places the camera (owned by the camera).
  virtual XQFrame* GetFrame() const = 0;
  virtual float GetNearPlane() const = 0;
  virtual void SetNearPlane(float distance) = 0;
  virtual float GetFarPlane() const = 0;
  virtual void SetFarPlane(float distance) = 0;
  /// Whether the camera can be used.
  virtual std::int32_t IsAvailable() const = 0;
  /// Selects a viewport; the cameras over the engine have one.
  virtual void SetViewport(std::int32_t viewport) = 0;
  /// The view matrix of the camera that draws.
  virtual const XQMatrix4& GetViewMatrix() = 0;
  /// Selects a projection kind; the cameras over the engine have one.
  virtual void SetProjection(std::int32_t projection) = 0;
  virtual XQVector2 GetOffset() const = 0;
  virtual void SetOffset(float x, float y) = 0;
  /// A pair of values that nothing in the framework sets.
  virtual XQVector2 GetSecondPair() const = 0;
  /// Told the tangents of half the field of view across and down after the
  /// field of view changed.
  virtual void OnFieldOfViewChanged(const XQVector2& tangents) = 0;
  virtual float GetFieldOfView() const = 0;
  virtual void SetFieldOfView(float degrees) = 0;
  /// `ProjectToView`, then scaled by `m_screenScale`.
  virtual void ProjectToScreen(const XQVector3& point, XQVector2& xy, std::int32_t& ok) = 0;
  /// The point in the view divided by its depth; ok = 0, `xy` untouched,
  /// unless the depth lies strictly between the near and far planes.
  virtual void ProjectToView(const XQVector3& point, XQVector2& xy, std::int32_t& ok) = 0;
  /// Sets a clipping window; the cameras over the engine clip with the
  /// engine's.
  virtual void SetClipWindow(float x, float y, float size) = 0;
  /// The kind of camera for a viewport: 2, a perspective camera.
  virtual std::int32_t GetKind(std::int32_t viewport) const = 0;

  XQVector2 m_screenScale{1.0f, 1.0f};
};

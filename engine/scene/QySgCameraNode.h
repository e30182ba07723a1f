#pragma once
// A camera in the scene graph.

#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgTransformNode.h"

/// A camera: a transform node whose world matrix places the camera (its
/// translation row is the position, its y row the up axis), with a view
/// matrix and a view volume.
///
/// So far it holds the lens (two fields of view, near and far planes, aspect
/// ratio), the view, projection and view-projection matrices and the view
/// volume, which the camera code fills. Nodes read its view and volume as a
/// `QyCameraView` through the frame state. Setting a field of view or a plane
/// marks the projection for rebuilding. Main thread only.
class QySgCameraNode : public QySgTransformNode, public QyCameraView {
 public:
  QySgCameraNode();

  QY_DECLARE_CLASS(QySgCameraNode);

  const QyMatrix44& GetViewMatrix() const final { return m_mView; }
  void SetViewMatrix(const QyMatrix44& view) { m_mView = view; }
  const QyMatrix44& GetProjectionMatrix() const { return m_mProjection; }
  void SetProjectionMatrix(const QyMatrix44& projection) { m_mProjection = projection; }
  /// View times projection: transforms a world point to clip space.
  const QyMatrix44& GetViewProjectionMatrix() const { return m_mViewProjection; }
  void SetViewProjectionMatrix(const QyMatrix44& viewProjection) { m_mViewProjection = viewProjection; }

  /// Fields of view in degrees (horizontal, vertical).
  float GetFovX() const { return m_fFovX; }
  float GetFovY() const { return m_fFovY; }
  void SetFovX(float degrees) {
    m_fFovX = degrees;
    m_bProjectionDirty = true;
  }
  void SetFovY(float degrees) {
    m_fFovY = degrees;
    m_bProjectionDirty = true;
  }
  float GetNearPlane() const { return m_fNear; }
  float GetFarPlane() const { return m_fFar; }
  void SetNearPlane(float distance) {
    m_fNear = distance;
    m_bProjectionDirty = true;
  }
  void SetFarPlane(float distance) {
    m_fFar = distance;
    m_bProjectionDirty = true;
  }
  /// Width over height of the view.
  float GetAspectRatio() const { return m_fAspect; }
  void SetAspectRatio(float aspect) {
    m_fAspect = aspect;
    m_bProjectionDirty = true;
  }
  /// The tangent of half the vertical field of view.
  float GetTanHalfFovY() const;
  /// True until the projection is rebuilt after a lens change.
  bool IsProjectionDirty() const { return m_bProjectionDirty; }
  void SetProjectionDirty(bool dirty) { m_bProjectionDirty = dirty; }
  /// The view volume.
  QyFrustum& GetFrustum() { return m_Frustum; }
  const QyFrustum& GetFrustum() const final { return m_Frustum; }

 private:
  QyMatrix44 m_mView;
  QyMatrix44 m_mProjection;
  QyMatrix44 m_mViewProjection;
  QyFrustum m_Frustum;
  float m_fFovX = 60.0f;
  float m_fFovY = 60.0f;
  float m_fNear = 0.1f;
  float m_fFar = 5000.0f;
  float m_fAspect = 1.0f;
  bool m_bProjectionDirty = true;
};

#pragma once
// A camera in the scene graph.

#include "engine/common/QyMatrix44.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyFrustum.h"

/// A camera: a transform node whose world matrix places the camera (its
/// translation row is the position, its y row the up axis), with a view
/// matrix and a view volume.
///
/// So far it holds the view matrix, the view-projection matrix, the near
/// plane and the view volume, which the camera code fills. Main thread only.
class QySgCameraNode : public QySgTransformNode {
 public:
  QySgCameraNode();

  /// A new, constructed `QySgCameraNode`.
  QySgCameraNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();

  const QyMatrix44& GetViewMatrix() const { return m_mView; }
  void SetViewMatrix(const QyMatrix44& view) { m_mView = view; }
  /// The product of the view and projection matrices: world points (row
  /// vectors) to the camera's projection space, whose third coordinate is
  /// the depth.
  const QyMatrix44& GetViewProjectionMatrix() const { return m_mViewProjection; }
  void SetViewProjectionMatrix(const QyMatrix44& matrix) { m_mViewProjection = matrix; }
  /// Distance of the near plane; 0.1 at construction.
  float GetNearPlane() const { return m_fNearPlane; }
  void SetNearPlane(float distance) { m_fNearPlane = distance; }
  /// The view volume.
  QyFrustum& GetFrustum() { return m_Frustum; }
  const QyFrustum& GetFrustum() const { return m_Frustum; }

 private:
  QyMatrix44 m_mView;
  QyMatrix44 m_mViewProjection;
  float m_fNearPlane = 0.1f;
  QyFrustum m_Frustum;
};

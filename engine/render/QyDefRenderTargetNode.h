#pragma once
// The definition of a render target.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a render-target node: an entity whose quad shows a
/// live view of the scene. It adds the view's horizontal and vertical field
/// of view in degrees (90, 90), near plane (0.01) and far plane (1000).
/// Main thread only.
class QyDefRenderTargetNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderTargetNode();

  QY_DECLARE_CLASS(QyDefRenderTargetNode);

  float GetHorizontalFov() const { return m_fHorizontalFov; }
  float GetVerticalFov() const { return m_fVerticalFov; }
  float GetNearPlane() const { return m_fNear; }
  float GetFarPlane() const { return m_fFar; }
  void SetView(float horizontalFov, float verticalFov, float nearPlane, float farPlane) {
    m_fHorizontalFov = horizontalFov;
    m_fVerticalFov = verticalFov;
    m_fNear = nearPlane;
    m_fFar = farPlane;
  }

 private:
  float m_fHorizontalFov = 90.0f;
  float m_fVerticalFov = 90.0f;
  float m_fNear = 0.01f;
  float m_fFar = 1000.0f;
};

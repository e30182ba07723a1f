#pragma once
// The definition of a render target.

#include "engine/scene/QyDefEntityNode.h"

/// The view a render-to-texture definition carries: horizontal and vertical
/// field of view in degrees, near and far plane.
struct QyDefViewSettings {
  float m_fHorizontalFov = 90.0f;
  float m_fVerticalFov = 90.0f;
  float m_fNear = 0.01f;
  float m_fFar = 1000.0f;
};

/// The definition of a render-target node: an entity whose quad shows a
/// live view of the scene. It adds the view's horizontal and vertical field
/// of view in degrees (90, 90), near plane (0.01) and far plane (1000),
/// which the node's camera does not use. Main thread only.
class QyDefRenderTargetNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderTargetNode();

  QY_DECLARE_CLASS(QyDefRenderTargetNode);

  /// A new `QySgRenderTargetNode` with the common instancing and the
  /// transform instancing (with the definition's channel).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  float GetHorizontalFov() const { return m_View.m_fHorizontalFov; }
  float GetVerticalFov() const { return m_View.m_fVerticalFov; }
  float GetNearPlane() const { return m_View.m_fNear; }
  float GetFarPlane() const { return m_View.m_fFar; }
  void SetView(float horizontalFov, float verticalFov, float nearPlane, float farPlane) {
    m_View = QyDefViewSettings{horizontalFov, verticalFov, nearPlane, farPlane};
  }
  const QyDefViewSettings& GetView() const { return m_View; }
  void SetView(const QyDefViewSettings& view) { m_View = view; }

 private:
  QyDefViewSettings m_View;
};

#pragma once
// The definition of a shadow projector.

#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/scene/QyDefEntityNode.h"

/// The definition of a shadow projector described in scene data: an entity
/// definition with a horizontal and a vertical field of view in degrees (90,
/// 90), a near plane (0.01) and a far plane (1000). Its instances are
/// `QySgShadowProjectorNode`s, which keep their own matrices from these
/// values and take no part in the shadow passes. Main thread only.
class QyDefShadowProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefShadowProjectorNode();

  QY_DECLARE_CLASS(QyDefShadowProjectorNode);

  /// A new `QySgShadowProjectorNode` with the common and the transform
  /// instancing of entity instances.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  float GetHorizontalFov() const { return m_View.m_fHorizontalFov; }
  float GetVerticalFov() const { return m_View.m_fVerticalFov; }
  float GetNearPlane() const { return m_View.m_fNear; }
  float GetFarPlane() const { return m_View.m_fFar; }
  const QyDefViewSettings& GetView() const { return m_View; }
  void SetView(const QyDefViewSettings& view) { m_View = view; }

 private:
  QyDefViewSettings m_View;
};

#pragma once
// The definition of a shadow projector.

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

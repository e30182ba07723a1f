#pragma once
// The definition of a cube environment map.

#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/scene/QyDefEntityNode.h"

/// The definition of a cube environment map: an entity whose mesh's
/// material carries the cube texture. It adds the horizontal and vertical
/// field of view in degrees (90, 90), the near plane (0.01) and the far
/// plane (1000), which the face cameras do not use. Main thread only.
class QyDefCubeEnvNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefCubeEnvNode();

  /// Registered with tag "QCVD", the entity manager; the cube environment
  /// icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefCubeEnvNode);

  /// A new `QySgCubeEnvNode` with the common instancing and the transform
  /// instancing (with the definition's channel).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  const QyDefViewSettings& GetView() const { return m_View; }
  void SetView(const QyDefViewSettings& view) { m_View = view; }

 private:
  QyDefViewSettings m_View;
};

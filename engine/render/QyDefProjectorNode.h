#pragma once
// The definition of a projector.

#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/scene/QyDefEntityNode.h"

/// The definition of a texture projector: an entity whose quad names the
/// projected texture. It adds the horizontal and vertical field of view in
/// degrees (90, 90), the near plane (0.01) and the far plane (1000, which
/// the projection does not use). Main thread only.
class QyDefProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefProjectorNode();

  QY_DECLARE_CLASS(QyDefProjectorNode);

  /// A new `QySgProjectorNode` with the common instancing and the transform
  /// instancing (with the definition's channel).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  const QyDefViewSettings& GetView() const { return m_View; }
  void SetView(const QyDefViewSettings& view) { m_View = view; }
  /// Both fields of view strictly between 0 and 180 degrees and the near
  /// plane strictly between 0 and 10 (where the projection ends): a view
  /// that gives finite matrices.
  bool IsViewUsable() const;

 private:
  QyDefViewSettings m_View;
};

#pragma once
// The runtime arc cylinder effect node.

#include "engine/render/QySgRenderNode.h"

/// The runtime arc cylinder effect node.
class QySgSfxArcCylinderNode : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxArcCylinderNode();

  QY_DECLARE_CLASS(QySgSfxArcCylinderNode);
};

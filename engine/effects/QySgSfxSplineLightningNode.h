#pragma once
// The runtime spline lightning effect node.

#include "engine/core/QySgTransformNode.h"

/// The runtime spline lightning effect node.
class QySgSfxSplineLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxSplineLightningNode();

  QY_DECLARE_CLASS(QySgSfxSplineLightningNode);
};

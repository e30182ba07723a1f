#pragma once
// The runtime follow spline node.

#include "engine/core/QySgTransformNode.h"

/// The runtime follow spline node.
class QySgFollowSplineNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFollowSplineNode();

  QY_DECLARE_CLASS(QySgFollowSplineNode);
};

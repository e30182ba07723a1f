#pragma once
// The definition of a follow spline.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a follow spline.
class QyDefFollowSplineNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFollowSplineNode();

  QY_DECLARE_CLASS(QyDefFollowSplineNode);
};

#pragma once
// The runtime ripples node.

#include "engine/core/QySgTransformNode.h"

/// The runtime ripples node.
class QySgRipples : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRipples();

  QY_DECLARE_CLASS(QySgRipples);
};

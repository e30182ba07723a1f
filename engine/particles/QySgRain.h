#pragma once
// The runtime rain node.

#include "engine/core/QySgTransformNode.h"

/// The runtime rain node.
class QySgRain : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRain();

  QY_DECLARE_CLASS(QySgRain);
};

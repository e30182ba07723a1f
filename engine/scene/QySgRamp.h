#pragma once
// The runtime ramp node.

#include "engine/core/QySgNode.h"

/// The runtime ramp node.
class QySgRamp : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRamp();

  QY_DECLARE_CLASS(QySgRamp);
};

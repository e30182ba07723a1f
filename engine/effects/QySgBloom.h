#pragma once
// The runtime bloom node.

#include "engine/core/QySgNode.h"

/// The runtime bloom node.
class QySgBloom : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBloom();

  QY_DECLARE_CLASS(QySgBloom);
};

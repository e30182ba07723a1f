#pragma once
// The runtime controller node.

#include "engine/core/QySgNode.h"

/// The runtime controller node.
class QySgControllerNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgControllerNode();

  QY_DECLARE_CLASS(QySgControllerNode);
};

#pragma once
// The runtime locator node.

#include "engine/core/QySgTransformNode.h"

/// The runtime locator node.
class QySgLocatorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLocatorNode();

  QY_DECLARE_CLASS(QySgLocatorNode);
};

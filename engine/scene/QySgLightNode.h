#pragma once
// The runtime light node.

#include "engine/core/QySgTransformNode.h"

/// The runtime light node.
class QySgLightNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLightNode();

  QY_DECLARE_CLASS(QySgLightNode);
};

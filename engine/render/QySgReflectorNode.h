#pragma once
// The runtime reflector node.

#include "engine/scene/QySgEntityNode.h"

/// The runtime reflector node.
class QySgReflectorNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgReflectorNode();

  QY_DECLARE_CLASS(QySgReflectorNode);
};

#pragma once
// The runtime area node.

#include "engine/scene/QySgEntityNode.h"

/// The runtime area node.
class QySgAreaNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAreaNode();

  QY_DECLARE_CLASS(QySgAreaNode);
};

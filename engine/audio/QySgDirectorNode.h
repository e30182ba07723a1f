#pragma once
// The runtime director node.

#include "engine/core/QySgTransformNode.h"

/// The runtime director node.
class QySgDirectorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgDirectorNode();

  QY_DECLARE_CLASS(QySgDirectorNode);
};

#pragma once
// The runtime set attribute node.

#include "engine/core/QySgNode.h"

/// The runtime set attribute node.
class QySgSetAttr : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSetAttr();

  QY_DECLARE_CLASS(QySgSetAttr);
};

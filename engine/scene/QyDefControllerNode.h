#pragma once
// The definition of a controller.

#include "engine/core/QyDefNode.h"

/// The definition of a controller.
class QyDefControllerNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefControllerNode();

  QY_DECLARE_CLASS(QyDefControllerNode);
};

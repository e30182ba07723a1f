#pragma once
// The definition of a grid.

#include "engine/scene/QyDefRuntimeEntityNode.h"

/// The definition of a grid.
class QyDefGridNode : public QyDefRuntimeEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefGridNode();

  QY_DECLARE_CLASS(QyDefGridNode);
};

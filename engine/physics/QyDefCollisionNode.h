#pragma once
// The definition of a collision.

#include "engine/core/QyDefNode.h"

/// The definition of a collision.
class QyDefCollisionNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefCollisionNode();

  QY_DECLARE_CLASS(QyDefCollisionNode);
};

#pragma once
// The runtime effect placer node.

#include "engine/core/QySgNode.h"

/// The runtime effect placer node.
class QySgSfxPlacer : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxPlacer();

  QY_DECLARE_CLASS(QySgSfxPlacer);
};

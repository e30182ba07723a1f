#pragma once
// The runtime screen flash node.

#include "engine/core/QySgNode.h"

/// The runtime screen flash node.
class QySgSfxScreenFlash : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxScreenFlash();

  QY_DECLARE_CLASS(QySgSfxScreenFlash);
};

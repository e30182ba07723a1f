#pragma once
// The runtime television effect node.

#include "engine/core/QySgNode.h"

/// The runtime television effect node.
class QySgSfxTV : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxTV();

  QY_DECLARE_CLASS(QySgSfxTV);
};

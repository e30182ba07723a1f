#pragma once
// The runtime heat-haze effect node.

#include "engine/core/QySgNode.h"

/// The runtime heat-haze effect node.
class QySgSfxHeatHaze : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxHeatHaze();

  QY_DECLARE_CLASS(QySgSfxHeatHaze);
};

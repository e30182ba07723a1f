#pragma once
// The runtime centrifuge effect node.

#include "engine/core/QySgNode.h"

/// The runtime centrifuge effect node.
class QySgJovCentrifuge : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgJovCentrifuge();

  QY_DECLARE_CLASS(QySgJovCentrifuge);
};

#pragma once
// The runtime branched lightning effect node.

#include "engine/effects/QySgSfxLightningNode.h"

/// The runtime branched lightning effect node.
class QySgSfxBranchedLightningNode : public QySgSfxLightningNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxBranchedLightningNode();

  QY_DECLARE_CLASS(QySgSfxBranchedLightningNode);
};

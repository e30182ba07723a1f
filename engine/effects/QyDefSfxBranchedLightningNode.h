#pragma once
// The definition of a branched lightning effect.

#include "engine/effects/QyDefSfxLightningNode.h"

/// The definition of a branched lightning effect.
class QyDefSfxBranchedLightningNode : public QyDefSfxLightningNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxBranchedLightningNode();

  QY_DECLARE_CLASS(QyDefSfxBranchedLightningNode);
};

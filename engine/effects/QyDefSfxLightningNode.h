#pragma once
// The definition of a lightning effect.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a lightning effect.
class QyDefSfxLightningNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxLightningNode();

  QY_DECLARE_CLASS(QyDefSfxLightningNode);
};

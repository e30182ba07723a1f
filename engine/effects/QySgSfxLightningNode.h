#pragma once
// The runtime lightning effect node.

#include "engine/core/QySgTransformNode.h"

/// The runtime lightning effect node.
class QySgSfxLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxLightningNode();

  QY_DECLARE_CLASS(QySgSfxLightningNode);
};

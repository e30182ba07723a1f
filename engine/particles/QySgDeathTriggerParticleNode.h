#pragma once
// The runtime death trigger particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime death trigger particle node.
class QySgDeathTriggerParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgDeathTriggerParticleNode();

  QY_DECLARE_CLASS(QySgDeathTriggerParticleNode);
};

#pragma once
// The runtime orientated particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime orientated particle node.
class QySgOrientatedParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgOrientatedParticleNode();

  QY_DECLARE_CLASS(QySgOrientatedParticleNode);
};

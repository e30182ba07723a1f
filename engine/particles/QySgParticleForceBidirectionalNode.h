#pragma once
// The runtime particle force bidirectional node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force bidirectional node.
class QySgParticleForceBidirectionalNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBidirectionalNode();

  QY_DECLARE_CLASS(QySgParticleForceBidirectionalNode);
};

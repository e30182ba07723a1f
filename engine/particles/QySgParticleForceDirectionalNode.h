#pragma once
// The runtime particle force directional node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force directional node.
class QySgParticleForceDirectionalNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceDirectionalNode();

  QY_DECLARE_CLASS(QySgParticleForceDirectionalNode);
};

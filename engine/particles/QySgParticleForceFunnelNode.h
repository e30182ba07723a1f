#pragma once
// The runtime particle force funnel node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force funnel node.
class QySgParticleForceFunnelNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceFunnelNode();

  QY_DECLARE_CLASS(QySgParticleForceFunnelNode);
};

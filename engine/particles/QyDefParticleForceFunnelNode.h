#pragma once
// The definition of a particle force funnel.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force funnel.
class QyDefParticleForceFunnelNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceFunnelNode();

  QY_DECLARE_CLASS(QyDefParticleForceFunnelNode);
};

#pragma once
// The runtime particle force cone node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force cone node.
class QySgParticleForceConeNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceConeNode();

  QY_DECLARE_CLASS(QySgParticleForceConeNode);
};

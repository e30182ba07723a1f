#pragma once
// The definition of a particle force cone.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force cone.
class QyDefParticleForceConeNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceConeNode();

  QY_DECLARE_CLASS(QyDefParticleForceConeNode);
};

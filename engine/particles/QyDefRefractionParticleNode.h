#pragma once
// The definition of a refraction particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a refraction particle.
class QyDefRefractionParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRefractionParticleNode();

  QY_DECLARE_CLASS(QyDefRefractionParticleNode);
};

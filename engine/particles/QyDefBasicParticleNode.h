#pragma once
// The definition of a basic particle.

#include "engine/particles/QyDefStaticParticleNode.h"

/// The definition of a basic particle.
class QyDefBasicParticleNode : public QyDefStaticParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBasicParticleNode();

  QY_DECLARE_CLASS(QyDefBasicParticleNode);
};

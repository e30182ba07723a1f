#pragma once
// The definition of an orientated particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of an orientated particle.
class QyDefOrientatedParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefOrientatedParticleNode();

  QY_DECLARE_CLASS(QyDefOrientatedParticleNode);
};

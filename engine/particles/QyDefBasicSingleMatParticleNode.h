#pragma once
// The definition of a basic single-material particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a basic single-material particle.
class QyDefBasicSingleMatParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBasicSingleMatParticleNode();

  QY_DECLARE_CLASS(QyDefBasicSingleMatParticleNode);
};

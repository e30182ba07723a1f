#pragma once
// The definition of a 2D particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a 2D particle.
class QyDef2DParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDef2DParticleNode();

  QY_DECLARE_CLASS(QyDef2DParticleNode);
};

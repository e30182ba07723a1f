#pragma once
// The runtime 2D particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime 2D particle node.
class QySg2DParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DParticleNode();

  QY_DECLARE_CLASS(QySg2DParticleNode);
};

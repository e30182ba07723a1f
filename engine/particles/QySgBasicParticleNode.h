#pragma once
// The runtime basic particle node.

#include "engine/particles/QySgStaticParticleNode.h"

/// The runtime basic particle node.
class QySgBasicParticleNode : public QySgStaticParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBasicParticleNode();

  QY_DECLARE_CLASS(QySgBasicParticleNode);
};

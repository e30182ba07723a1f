#pragma once
// The runtime basic single-material particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime basic single-material particle node.
class QySgBasicSingleMatParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBasicSingleMatParticleNode();

  QY_DECLARE_CLASS(QySgBasicSingleMatParticleNode);
};

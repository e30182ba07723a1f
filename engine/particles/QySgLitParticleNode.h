#pragma once
// The runtime lit particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime lit particle node.
class QySgLitParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLitParticleNode();

  QY_DECLARE_CLASS(QySgLitParticleNode);
};

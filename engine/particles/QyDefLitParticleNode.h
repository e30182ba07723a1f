#pragma once
// The definition of a lit particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a lit particle.
class QyDefLitParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLitParticleNode();

  QY_DECLARE_CLASS(QyDefLitParticleNode);
};

#pragma once
// The definition of a particle system.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle system.
class QyDefParticleSystemNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleSystemNode();

  QY_DECLARE_CLASS(QyDefParticleSystemNode);
};

#pragma once
// The runtime particle collision world physics objects node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision world physics objects node.
class QySgParticleCollWorldPhysicsObjectsNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollWorldPhysicsObjectsNode();

  QY_DECLARE_CLASS(QySgParticleCollWorldPhysicsObjectsNode);
};

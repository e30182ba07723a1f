#pragma once
// The runtime particle collision plane quad node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision plane quad node.
class QySgParticleCollPlaneQuadNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollPlaneQuadNode();

  QY_DECLARE_CLASS(QySgParticleCollPlaneQuadNode);
};

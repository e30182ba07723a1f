#pragma once
// The definition of a particle collision plane quad.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision plane quad.
class QyDefParticleCollPlaneQuadNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollPlaneQuadNode();

  QY_DECLARE_CLASS(QyDefParticleCollPlaneQuadNode);
};

#pragma once
// The definition of a particle collision world physics objects.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision world physics objects.
class QyDefParticleCollWorldPhysicsObjectsNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollWorldPhysicsObjectsNode();

  QY_DECLARE_CLASS(QyDefParticleCollWorldPhysicsObjectsNode);
};

#pragma once
// The definition of a particle collision sphere.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision sphere.
class QyDefParticleCollSphereNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollSphereNode();

  QY_DECLARE_CLASS(QyDefParticleCollSphereNode);
};

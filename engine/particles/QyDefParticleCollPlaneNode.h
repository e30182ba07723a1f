#pragma once
// The definition of a particle collision plane.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision plane.
class QyDefParticleCollPlaneNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollPlaneNode();

  QY_DECLARE_CLASS(QyDefParticleCollPlaneNode);
};

#pragma once
// The definition of a particle collision cylinder.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision cylinder.
class QyDefParticleCollCylinderNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollCylinderNode();

  QY_DECLARE_CLASS(QyDefParticleCollCylinderNode);
};

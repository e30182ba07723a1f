#pragma once
// The definition of a particle force point.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force point.
class QyDefParticleForcePointNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForcePointNode();

  QY_DECLARE_CLASS(QyDefParticleForcePointNode);
};

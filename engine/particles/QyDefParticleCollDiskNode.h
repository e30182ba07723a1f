#pragma once
// The definition of a particle collision disk.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision disk.
class QyDefParticleCollDiskNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollDiskNode();

  QY_DECLARE_CLASS(QyDefParticleCollDiskNode);
};

#pragma once
// The runtime particle collision disk node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision disk node.
class QySgParticleCollDiskNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollDiskNode();

  QY_DECLARE_CLASS(QySgParticleCollDiskNode);
};

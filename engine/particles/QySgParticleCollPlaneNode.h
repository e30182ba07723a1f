#pragma once
// The runtime particle collision plane node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision plane node.
class QySgParticleCollPlaneNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollPlaneNode();

  QY_DECLARE_CLASS(QySgParticleCollPlaneNode);
};

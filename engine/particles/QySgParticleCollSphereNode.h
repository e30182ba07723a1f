#pragma once
// The runtime particle collision sphere node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision sphere node.
class QySgParticleCollSphereNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollSphereNode();

  QY_DECLARE_CLASS(QySgParticleCollSphereNode);
};

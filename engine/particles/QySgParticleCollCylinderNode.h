#pragma once
// The runtime particle collision cylinder node.

#include "engine/particles/QySgParticleCollBase.h"

/// The runtime particle collision cylinder node.
class QySgParticleCollCylinderNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollCylinderNode();

  QY_DECLARE_CLASS(QySgParticleCollCylinderNode);
};

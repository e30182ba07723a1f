#pragma once
// The runtime particle force point node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force point node.
class QySgParticleForcePointNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForcePointNode();

  QY_DECLARE_CLASS(QySgParticleForcePointNode);
};

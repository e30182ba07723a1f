#pragma once
// The runtime static particle node.

#include "engine/particles/QySgParticleNodeBase.h"

/// The runtime static particle node.
class QySgStaticParticleNode : public QySgParticleNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgStaticParticleNode();

  QY_DECLARE_CLASS(QySgStaticParticleNode);
};

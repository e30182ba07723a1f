#pragma once
// The runtime refraction particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime refraction particle node.
class QySgRefractionParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRefractionParticleNode();

  QY_DECLARE_CLASS(QySgRefractionParticleNode);
};

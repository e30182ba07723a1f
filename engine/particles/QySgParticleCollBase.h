#pragma once
// The runtime particle collision base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle collision base node.
class QySgParticleCollBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollBase();

  QY_DECLARE_CLASS(QySgParticleCollBase);
};

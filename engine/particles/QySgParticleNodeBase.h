#pragma once
// The runtime particle type base node.

#include "engine/render/QySgRenderNode.h"

/// The runtime particle type base node.
class QySgParticleNodeBase : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleNodeBase();

  QY_DECLARE_CLASS(QySgParticleNodeBase);
};

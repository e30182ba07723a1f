#pragma once
// The definition of a particle type (the base of the particle types).

#include "engine/render/QyDefRenderNode.h"

/// The definition of a particle type (the base of the particle types).
class QyDefParticleNodeBase : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleNodeBase();

  QY_DECLARE_CLASS(QyDefParticleNodeBase);
};

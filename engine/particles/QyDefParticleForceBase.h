#pragma once
// The definition of a particle force base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle force base.
class QyDefParticleForceBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBase();

  QY_DECLARE_CLASS(QyDefParticleForceBase);
};

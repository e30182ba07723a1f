#pragma once
// The definition of a particle collision base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle collision base.
class QyDefParticleCollBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollBase();

  QY_DECLARE_CLASS(QyDefParticleCollBase);
};

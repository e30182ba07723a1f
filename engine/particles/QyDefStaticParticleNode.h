#pragma once
// The definition of a static particle.

#include "engine/particles/QyDefParticleNodeBase.h"

/// The definition of a static particle.
class QyDefStaticParticleNode : public QyDefParticleNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefStaticParticleNode();

  QY_DECLARE_CLASS(QyDefStaticParticleNode);
};

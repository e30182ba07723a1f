#pragma once
// The definition of a death trigger particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a death trigger particle.
class QyDefDeathTriggerParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefDeathTriggerParticleNode();

  QY_DECLARE_CLASS(QyDefDeathTriggerParticleNode);
};

#pragma once
// The definition of a particle twist force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle twist force.
class QyDefParticleForceTwistNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceTwistNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceTwistNode);

  /// A `QySgParticleForceTwistNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

#pragma once
// The definition of a particle point force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle point force.
class QyDefParticleForcePointNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForcePointNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForcePointNode);

  /// A `QySgParticleForcePointNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

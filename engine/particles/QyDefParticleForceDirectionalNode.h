#pragma once
// The definition of a particle directional force.

#include <cstdint>

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle directional force.
class QyDefParticleForceDirectionalNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceDirectionalNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceDirectionalNode);

  /// A `QySgParticleForceDirectionalNode` entered in the forces of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

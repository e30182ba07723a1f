#pragma once
// The definition of a particle collision with the world's physics bodies.

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle collision with the world's physics bodies.
class QyDefParticleCollWorldPhysicsObjectsNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollWorldPhysicsObjectsNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleCollWorldPhysicsObjectsNode);

  /// A `QySgParticleCollWorldPhysicsObjectsNode` (no shape), entered in the
  /// collisions of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

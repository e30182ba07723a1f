#pragma once
// The definition of a particle plane collision.

#include <cstdint>

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle plane collision.
class QyDefParticleCollPlaneNode : public QyDefParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleCollPlaneNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleCollPlaneNode);

  /// A `QySgParticleCollPlaneNode` with its shape, entered in the collisions of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

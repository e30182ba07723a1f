#pragma once
// The definition of a particle anti-collision volume (the base of the kinds).

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle anti-collision volume: no fields of its own.
class QyDefParticleAntiCollisionBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAntiCollisionBase();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleAntiCollisionBase);

  /// No node: the base class has no instances.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};

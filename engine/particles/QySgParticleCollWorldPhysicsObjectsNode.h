#pragma once
// The runtime particle collision with the world's physics bodies.

#include <cstdint>

#include "engine/particles/QySgParticleCollBase.h"

/// A collision that casts each particle's step as a ray query against the
/// physics manager's rigid bodies of group 0xa0000 (the first hit in body
/// order). A hit on a mesh triangle applies the response with the
/// triangle's stored face normal; a hit without a triangle (a sphere body)
/// ends the collision search without a response. It acts even while
/// disabled.
class QySgParticleCollWorldPhysicsObjectsNode : public QySgParticleCollBase {
 public:
  /// The group mask of the bodies the ray query tests.
  static constexpr std::uint32_t BODY_MASK = 0xa0000u;

  /// An object with the identity of its class's descriptor.
  QySgParticleCollWorldPhysicsObjectsNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollWorldPhysicsObjectsNode);

  /// Nothing: the kind has no shape.
  void Update() override {}
  /// While enabled: the marker glyph 0xBE.
  void DebugRender() override;
  /// 1 for every hit of the particle's step (the hit's node reference
  /// released on every path), with the response's hit for a triangle and
  /// none without one; 0 without a hit, and for a particle at rest, whose
  /// ray would have no direction.
  int TestParticle(const QySgBasicParticle& particle, QyParticleCollHit& hit) override;
};

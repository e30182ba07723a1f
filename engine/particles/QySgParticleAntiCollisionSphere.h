#pragma once
// The runtime particle anti-collision sphere.

#include "engine/particles/QySgParticleAntiCollisionBase.h"

/// A sphere of radius `RadiusMultiplier` x `Radius` around the node's
/// origin that shields the particles inside it. Until its first Update the
/// sphere has no matrix and shields nothing.
class QySgParticleAntiCollisionSphere : public QySgParticleAntiCollisionBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAntiCollisionSphere();

  /// "RadiusMultiplier" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleAntiCollisionSphere);

  /// Unless the scene is paused: the shape follows the node's world matrix
  /// and takes its radius.
  /// The base's test over the batch, through the sphere's own class.
  void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count,
                        std::uint8_t* open) override;
  void Update() override;
  /// While enabled: a wire sphere of the radius and the marker glyph 0xBE.
  void DebugRender() override;

  float m_fRadiusMultiplier = 1.0f;
};

#pragma once
// The runtime particle sphere collision.

#include "engine/particles/QySgParticleCollBase.h"

/// A collision with a sphere (`QyShapeSphere`) of radius `RadiusMultiplier` x `Radius` around the node's
/// origin: particles collide with it from outside only.
class QySgParticleCollSphereNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollSphereNode();

  /// The runtime attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollSphereNode);

  /// The shape follows the node's world matrix (unless the scene is
  /// paused) and takes its sizes.
  /// The base test over the batch, what the node gives read once.
  void TestParticles(QySgBasicParticle* const* particles, std::uint32_t count, std::uint8_t* open,
                     QyParticleCollHit* hits) override {
    TestShapeParticles(particles, count, open, hits);
  }
  void Update() override;
  /// While enabled: the outline (colour 0x80208000), then the marker glyph
  /// 0xBE.
  void DebugRender() override;

  float m_fRadiusMultiplier = 1.0f;
};

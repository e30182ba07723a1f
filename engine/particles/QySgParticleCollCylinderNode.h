#pragma once
// The runtime particle cylinder collision.

#include "engine/particles/QySgParticleCollBase.h"

/// A collision with a cylinder (`QyShapeCylinder`) around the node's local Z axis of radius
/// `RadiusMultiplier` x `Radius` and half height `HeightMultiplier` x `Height`.
class QySgParticleCollCylinderNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollCylinderNode();

  /// The runtime attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollCylinderNode);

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
  float m_fHeightMultiplier = 1.0f;
};

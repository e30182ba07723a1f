#pragma once
// The runtime particle plane quad collision.

#include "engine/particles/QySgParticleCollBase.h"

/// A collision with the one-sided parallelogram (`QyShapePlaneQuad`) of half sizes `WidthX` by `HeightY`
/// along the node's X and Y axes.
class QySgParticleCollPlaneQuadNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollPlaneQuadNode();

  /// The runtime attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollPlaneQuadNode);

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

  float m_fWidthX = 1.0f;
  float m_fHeightY = 1.0f;
};

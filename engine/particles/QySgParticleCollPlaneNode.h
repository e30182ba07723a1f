#pragma once
// The runtime particle plane collision.

#include "engine/particles/QySgParticleCollBase.h"

/// A collision with the one-sided plane (`QyShapePlane`) through the node's origin, facing its Z axis:
/// particles behind it pass through.
class QySgParticleCollPlaneNode : public QySgParticleCollBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollPlaneNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleCollPlaneNode);

  /// The shape follows the node's world matrix (unless the scene is
  /// paused).
  /// The base test over the batch, what the node gives read once.
  void TestParticles(QySgBasicParticle* const* particles, std::uint32_t count, std::uint8_t* open,
                     QyParticleCollHit* hits) override {
    TestShapeParticles(particles, count, open, hits);
  }
  void Update() override;
  /// While enabled: the outline (colour 0x80208000), then the marker glyph
  /// 0xBE.
  void DebugRender() override;
};

#pragma once
// The runtime ring emitter.

#include "engine/particles/QySgParticleEmitterNode.h"

class QyDefParticleEmitterRingNode;

/// The ring emitter: the generic emitter's timing; the moving particles it
/// places start on an arc of its ring (radius `Radius` x `RadiusMul`) with
/// their direction turned by the arc's angle. Particles placed by position
/// alone come from the emitter's box. Main thread only.
class QySgParticleEmitterRingNode : public QySgParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterRingNode();

  /// "RadiusMul".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleEmitterRingNode);

  /// While enabled: the ring in the emitter's frame (16 segments), then the
  /// marker glyph 0xC0.
  void DebugRender() override;
  /// Places the record on the ring with its velocity (see the class).
  void InitVelocity(QySgBasicParticle* record) override;

  float m_fRadiusMul = 1.0f;
};

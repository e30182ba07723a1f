#pragma once
// The runtime particle cone force.

#include "engine/particles/QySgParticleForceBase.h"

/// Pushes particles outwards inside a cone around its Z axis.
class QySgParticleForceConeNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceConeNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceConeNode);

  /// velocity += strength x step x w x u, with u = position - O, normalised; w = 1 inside `ConeAngle`, 0
  /// beyond `ConeAngle` + `FalloffAngle`, linear in the cosine between.
  void ApplyToParticle(QySgBasicParticle& particle) override;
  /// While enabled, in the node's local frame: the cone of `ConeAngle`
  /// (colour 0x80008000) and of `ConeAngle` + `FalloffAngle` (0x80004000),
  /// each as four lines and a circle, then the marker glyph 0xC2.
  void DebugRender() override;
};

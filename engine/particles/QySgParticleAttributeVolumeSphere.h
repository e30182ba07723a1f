#pragma once
// The runtime particle attribute volume sphere.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"
#include "engine/particles/QyShapeSphere.h"

/// The sphere of radius `SphereRadius` around the node's origin; a particle
/// exactly on its surface is outside.
class QySgParticleAttributeVolumeSphere : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeSphere();

  /// "SphereRadius" (the sphere's radius field) and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleAttributeVolumeSphere);

  /// Unless the scene is paused, the sphere follows the node's world matrix.
  void Update() override;
  /// While enabled: a wire sphere of radius 1.0 at the node's origin.
  void DebugRender() override;
  /// 1 when enabled and the particle lies strictly inside the sphere.
  int ApplyToParticle(QySgBasicParticle& particle) override;

  QyShapeSphere& GetSphere() { return m_Sphere; }

 private:
  QyShapeSphere m_Sphere{1.0f};
};

#pragma once
// The runtime particle attribute volume base node.

#include <cstdint>

#include "engine/core/QySgTransformNode.h"

class QySgParticleSystemNode;
struct QySgBasicParticle;

/// The runtime particle attribute volume base node.
class QySgParticleAttributeVolumeBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBase();

  QY_DECLARE_CLASS(QySgParticleAttributeVolumeBase);

  /// 1 when the particle lies inside the volume and the node is enabled. 0 in
  /// the base.
  virtual int ApplyToParticle(QySgBasicParticle& /*particle*/) { return 0; }

  /// The particle system whose particles the affector acts on, or null for
  /// a global affector (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

 private:
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
};

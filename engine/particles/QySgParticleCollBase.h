#pragma once
// The runtime particle collision base node.

#include <cstdint>

#include "engine/core/QySgTransformNode.h"

class QySgParticleSystemNode;
struct QySgBasicParticle;

/// The runtime particle collision base node.
class QySgParticleCollBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleCollBase();

  QY_DECLARE_CLASS(QySgParticleCollBase);

  /// Tests the particle against the collision and responds; non-zero when
  /// the collision has handled it. 0 in the base.
  virtual int ApplyToParticle(QySgBasicParticle& /*particle*/) { return 0; }

  /// The particle system whose particles the affector acts on, or null for
  /// a global affector (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

 private:
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
};

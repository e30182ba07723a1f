#pragma once
// The runtime particle attribute volume (the base of the kinds).

#include <cstdint>

#include "engine/core/QySgTransformNode.h"

class QySgParticleSystemNode;
struct QySgBasicParticle;

/// An attribute volume marks a region (a sphere or a box placed by the
/// node's transform) and tells whether a particle lies inside it. Every
/// volume is global, in the particle manager's global attribute volumes;
/// nothing in the particle update applies them. Main thread only.
class QySgParticleAttributeVolumeBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBase();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleAttributeVolumeBase);

  /// 1 when the particle lies inside the volume and the node is enabled. 0 in
  /// the base.
  virtual int ApplyToParticle(QySgBasicParticle& /*particle*/) { return 0; }

  /// Always null: attribute volumes are global.
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }

 private:
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
};

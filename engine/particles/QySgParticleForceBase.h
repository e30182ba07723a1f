#pragma once
// The runtime particle force base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle force base node.
class QySgParticleForceBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBase();

  QY_DECLARE_CLASS(QySgParticleForceBase);

  /// "ForceMultiplier": scales the force.
  float GetForceMultiplier() const { return m_fForceMultiplier; }
  void SetForceMultiplier(float value) { m_fForceMultiplier = value; }

 private:
  float m_fForceMultiplier = 1.0f;
};

#pragma once
// The runtime particle force base node.

#include <cstdint>

#include "engine/core/QySgTransformNode.h"

class QySgParticleSystemNode;
struct QySgBasicParticle;

/// The runtime particle force base node.
class QySgParticleForceBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBase();

  QY_DECLARE_CLASS(QySgParticleForceBase);

  /// Acts on a particle; nothing in the base.
  virtual void ApplyToParticle(QySgBasicParticle& /*particle*/) {}

  /// "ForceMultiplier": scales the force.
  float GetForceMultiplier() const { return m_fForceMultiplier; }
  void SetForceMultiplier(float value) { m_fForceMultiplier = value; }

  /// The particle system whose particles the force acts on, or null for a
  /// global force (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

  /// "GlobalAffectorGroupIdOverride": when 0 or more, replaces the
  /// definition's group id.
  std::int32_t GetGroupIdOverride() const { return m_iGroupIdOverride; }
  void SetGroupIdOverride(std::int32_t id) { m_iGroupIdOverride = id; }
  /// The group id by which a global force picks the particle types it acts
  /// on: the override when 0 or more, else the definition's (0 without one).
  std::int32_t GetGroupId() const;

 private:
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
  float m_fForceMultiplier = 1.0f;
  std::int32_t m_iGroupIdOverride = -1;
};

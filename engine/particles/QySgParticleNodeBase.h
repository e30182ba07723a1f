#pragma once
// The runtime particle type base node.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/draw/QySgRenderNode.h"

class QyDefParticleNodeBase;
class QySgParticleEmitterNode;
class QySgParticleSystemNode;
struct QySgParticleBase;

/// What every runtime particle type has: the count of its live particles,
/// its spawn limit override and its life multiplier, and the colour
/// multiplier and addend of its render parameters, which its particles'
/// colours pass through when drawn. It sits below an emitter, which asks it
/// to start particles; it has no update or drawing of its own (its particles
/// live in the pools of its particle system).
///
/// Main thread only.
class QySgParticleNodeBase : public QySgRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleNodeBase();

  /// "LifeMultiplier", then "MaxInstancesOverride", and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleNodeBase);

  /// The transform node's reset, then live count 0; 1.
  int Reset() override;

  /// Starts one particle of this type for `emitter`; nothing in the base.
  virtual void InitParticle(QySgParticleEmitterNode* /*emitter*/) {}
  /// Fills a new moving particle's record; nothing in the base.
  virtual void InitBasicParticle(QySgParticleBase* /*record*/) {}

  /// Whether one more particle may start: not while the node is disabled;
  /// else below `MaxInstancesOverride` when that is not -1, else below the
  /// definition's `MaxInstancesDefault` unless that is -1 (signed compares).
  bool CanSpawn() const;

  /// The definition as a particle type definition, or null.
  QyDefParticleNodeBase* GetParticleDef() const;

  std::int32_t GetLiveCount() const { return m_iLiveCount; }
  void AddLiveCount(std::int32_t delta) {
    m_iLiveCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_iLiveCount) +
                                             static_cast<std::uint32_t>(delta));
  }
  void SetLiveCount(std::int32_t count) { m_iLiveCount = count; }

  /// The colour multiplier and addend of the render parameters ("m_ColourMul",
  /// "m_ColourAdd"; red, green, blue, alpha).
  QyfRGBA GetColourMul() const;
  void SetColourMul(const QyfRGBA& colour);
  QyfRGBA GetColourAdd() const;
  void SetColourAdd(const QyfRGBA& colour);
  /// The multiplier and addend the particles' colours are drawn with: this
  /// type's, both scaled by the colour multiplier of its enclosing particle
  /// system (so fading a system fades every particle of it, whatever the
  /// type's own addend); the type's own without a system.
  void GetDrawnColour(QyfRGBA& mul, QyfRGBA& add) const;

  /// The nearest enclosing particle system, or null.
  QySgParticleSystemNode* GetSystem() const;

  std::int32_t m_iMaxInstancesOverride = -1;
  float m_fLifeMultiplier = 1.0f;

 private:
  std::int32_t m_iLiveCount = 0;
};

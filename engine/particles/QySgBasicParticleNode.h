#pragma once
// The runtime node of basic particles.

#include <cstdint>

#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"

class QyDefBasicParticleNode;
struct QySgBasicParticle;

/// The runtime node of basic particles: it starts particles in its system's
/// pool of basic particles, each placed and sent off by the emitter, then
/// given its static set-up, spin, start angle, acceleration and force
/// multiplier. Its `GlobalAffectorGroupIdOverride`, when not negative,
/// replaces the definition's group for the global forces. Main thread only.
class QySgBasicParticleNode : public QySgStaticParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBasicParticleNode();

  /// "GlobalAffectorGroupIdOverride" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgBasicParticleNode);

  /// Starts one particle in the basic pool: the emitter's `InitVelocity`
  /// (which places it), then `InitBasicParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The static set-up, then owner, spin rate, angle, acceleration and
  /// force multiplier, each a random draw between its bounds, in that order.
  void InitBasicParticle(QySgParticleBase* record) override;

  /// The definition as a basic particle definition, or null (kept after the
  /// first look).
  QyDefBasicParticleNode* GetBasicDef();
  /// The affectors that act on this node's particles and its effective
  /// group (the override when not negative, else the definition's); nothing
  /// without a basic definition.
  QyParticleAffectorUse GetAffectorUse();

  std::int32_t m_iGlobalAffectorGroupIdOverride = -1;

 private:
  QyDefBasicParticleNode* m_pBasicDef = nullptr;
  const QyNodeBase* m_pBasicDefOf = nullptr;
};

/// The alive step of a basic particle of `system`: the static step (nothing
/// more once it ends the particle), the size growth per second, the spin,
/// the affector pass and the motion.
void QyUpdateBasicParticleAlive(QySgBasicParticle& record, QySgParticleSystemNode& system);
/// The dying step: the static step, the size growth and spin, and (while
/// the definition lets dying particles move) the affector pass and motion.
void QyUpdateBasicParticleDying(QySgBasicParticle& record, QySgParticleSystemNode& system);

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

/// The alive and dying steps up to the affector pass: the owner whose
/// affectors then act on the particle before it moves, or null when the
/// step ends there.
QySgBasicParticleNode* QyBeginBasicParticleAlive(QySgBasicParticle& record, QySgParticleSystemNode& system);
QySgBasicParticleNode* QyBeginBasicParticleDying(QySgBasicParticle& record, QySgParticleSystemNode& system);

/// The rest of the alive and dying steps of a pool's particles, taken in
/// batches: the particles given (in pool order) go through the affector
/// pass a batch of one owner at a time and then move, with the results of
/// finishing each step as it was begun.
class QyBasicParticleMotion {
 public:
  explicit QyBasicParticleMotion(QySgParticleSystemNode& system) : m_System(system) {}
  QyBasicParticleMotion(const QyBasicParticleMotion&) = delete;
  QyBasicParticleMotion& operator=(const QyBasicParticleMotion&) = delete;

  /// Takes a particle whose step began with `owner`; nothing for null.
  void Add(QySgBasicParticle& record, QySgBasicParticleNode* owner) {
    if (!owner) return;
    if (owner != m_pOwner || m_uiCount == BATCH) Flush();
    m_pOwner = owner;
    m_apRecords[m_uiCount++] = &record;
  }
  /// The affector pass and motion of the particles taken so far (the last
  /// batch waits for this call).
  void Flush();

 private:
  static constexpr std::uint32_t BATCH = 256;
  QySgParticleSystemNode& m_System;
  QySgBasicParticleNode* m_pOwner = nullptr;
  std::uint32_t m_uiCount = 0;
  QySgBasicParticle* m_apRecords[BATCH];
};

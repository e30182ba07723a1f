#pragma once
// The runtime particle emitter node.

#include <cstdint>

#include "engine/core/QyRefArray.h"
#include "engine/core/QySgTransformNode.h"

class QyDefParticleEmitterNode;
class QySgParticleSystemNode;
struct QySgBasicParticle;
struct QySgOrientatedParticle;
struct QySgParticleBase;

/// The generic emitter: spawns continuously at its definition's rate (the
/// fraction of a particle carried from frame to frame) or in bursts, asks its
/// registered particle types for the particles by its spawn strategy, and
/// places them in a random point of its box with a random direction and
/// speed. Its step is its particle system's. The spawn-rate, velocity and
/// global multipliers scale what it spawns.
///
/// Main thread only.
class QySgParticleEmitterNode : public QySgTransformNode {
 public:
  /// The most particles one spawn call asks for.
  static constexpr std::uint32_t MAX_SPAWN_COUNT = 65536;

  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterNode();

  /// "SpawnRateMultiplier", "SpawnVelocityMultiplier", "InternalTimePassed"
  /// and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleEmitterNode);

  /// The transform node's release, then the particle types released and the
  /// system forgotten.
  void OnRelease() override;
  /// Countdowns and carry back to their start, the initial delay drawn anew,
  /// every particle type reset (live counts 0), the ping-pong going up; the
  /// type cursor stays. 1.
  int Reset() override;
  /// While enabled: the box and direction bounds in the emitter's frame, then
  /// the marker glyph 0xC0.
  void DebugRender() override;
  /// Spawns (see the class): nothing while particles are off or without a
  /// system.
  void Update() override;
  /// Sets enabled, render and update, refreshes the world matrix, restarts
  /// the bursts and draws the initial delay anew; the carry and the cursor
  /// stay. 1.
  int Trigger() override;
  /// The transform node's, then the particle system above the new parent, if
  /// any, becomes the emitter's (without joining its emitter list).
  void SetParent(QySgNode* parent) override;

  /// Position, velocity and, in emitter space, orientation of a new record.
  virtual void InitParticle(QySgOrientatedParticle* record);
  /// Position and velocity of a new record, spread along its path over the
  /// frame.
  virtual void InitVelocity(QySgBasicParticle* record);
  /// Position of a new record (state alive).
  virtual void InitPosition(QySgParticleBase* record);
  /// Asks the particle types for `count` particles by the spawn strategy.
  virtual void Spawn(std::uint32_t count);

  /// The definition as an emitter definition, or null.
  QyDefParticleEmitterNode* GetEmitterDef() const;
  QySgParticleSystemNode* GetSystem() const { return m_pSystem; }
  void SetSystem(QySgParticleSystemNode* system) { m_pSystem = system; }
  /// The particle types below the emitter (each counted).
  QyRefArray& GetParticleTypes() { return m_ParticleTypes; }
  const QyRefArray& GetParticleTypes() const { return m_ParticleTypes; }
  /// The particle system's step, 0 without a system.
  float GetStep() const;

  float GetSpawnRateMultiplier() const { return m_fSpawnRateMultiplier; }
  void SetSpawnRateMultiplier(float value) { m_fSpawnRateMultiplier = value; }
  float GetSpawnVelocityMultiplier() const { return m_fSpawnVelocityMultiplier; }
  void SetSpawnVelocityMultiplier(float value) { m_fSpawnVelocityMultiplier = value; }
  float GetSpawnCarry() const { return m_fSpawnCarry; }
  std::int32_t GetTypeCursor() const { return m_iTypeCursor; }
  float GetBurstCountdown() const { return m_fBurstCountdown; }
  float GetInitialDelayCountdown() const { return m_fInitialDelayCountdown; }
  std::uint32_t GetBurstsDone() const { return m_uiBurstsDone; }

 protected:
  /// Spawns m particles this step: floor(m) and the fraction carried (a
  /// carry above 1 adds one particle).
  void SpawnWithCarry(float m);
  /// Draws the initial delay: `InitialSpawnDelay` + r x `InitialSpawnDelayRandom`.
  void DrawInitialDelay();
  /// In emitter space: the matrix's rotation and scale applied to `v`.
  QyVector3 ToEmitterDirection(const QyVector3& v) const;

  std::uint32_t m_uiBurstsDone = 0;
  float m_fBurstCountdown = 0.0f;
  float m_fInitialDelayCountdown = 0.0f;
  float m_fSpawnCarry = 0.0f;

 private:
  QyRefArray m_ParticleTypes;
  QySgParticleSystemNode* m_pSystem = nullptr;
  std::int32_t m_iTypeCursor = 0;
  std::uint32_t m_uiPingPongDown = 0;
  float m_fSpawnRateMultiplier = 1.0f;
  float m_fSpawnVelocityMultiplier = 1.0f;
};

/// The number of particles a float asks for, kept to 0..65,536 (NaN 0).
std::uint32_t QyParticleSpawnCount(float value);

#pragma once
// The pool of orientated particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgOrientatedParticle.h"

/// The container of orientated particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update runs the basic alive and
/// dying steps, turns alive particles by their angular velocity and carries
/// each particle's spawned instance along (matrix while alive, colour while
/// alive and dying); its drawing draws the spawned instances, and one quad in
/// the orientation's plane for every other drawn particle, on layer 3.
///
/// A spawned instance is detached and released when its particle is removed
/// (`Kill`, which the update's removal goes through), and when the pool is
/// cleared or freed. Main thread only.
class QyParticleContainerOrientated final
    : public QyParticleContainerOf<QyParticleContainerOrientated, QySgOrientatedParticle> {
 public:
  /// The prototype: registered, and its index kept as the orientated pool
  /// index.
  QyParticleContainerOrientated();
  QyParticleContainerOrientated(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerOrientated() override;

  /// The registry index of the orientated pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetOrientatedIndex() { return ms_uiOrientatedIndex; }

  /// Nothing without a system; else the common update frame with the
  /// orientated alive step and the basic dying step (the spawned instance
  /// taking the particle's colour).
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// In pool order: a particle's spawned instance is drawn whatever its
  /// state; any other live, drawn particle not about to be removed is one
  /// quad in its orientation's plane. Nothing into a render-to-texture
  /// window; every reservation is checked.
  void Render() override;
  /// A cross (0x40FFFF00) in every particle's orientation and a line
  /// (0x80FF0000) from its position by the orientation's vector part.
  void DebugDraw() override;
  /// The spawned instances of the live particles detached and released,
  /// then the storage freed; 1.
  int Clear() override;
  void Free() override;
  /// The record's spawned instance detached and released, then the removal.
  void Kill(std::uint32_t index) override;

 private:
  void DetachAll();

  static std::uint32_t ms_uiOrientatedIndex;
};

/// Detaches a record's spawned instance (from its parent and its manager's
/// list) and lets the record's reference go; nothing without one.
void QyDetachSpawnedNode(QySgOrientatedParticle& record);

/// The alive step of an orientated particle of `system`: the basic alive
/// step, the turn by spin rate x step along the angular velocity, then the
/// spawned instance placed (size, orientation, position), updated under the
/// system and coloured.
void QyUpdateOrientatedParticleAlive(QySgOrientatedParticle& record, QySgParticleSystemNode& system);

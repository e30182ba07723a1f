#pragma once
// The pool of 2D particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of 2D particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update is the basic pool's; its
/// drawing writes one flat quad per drawn particle in the x-y plane of the
/// type's space, turned only by the particle's angle, on the GUI and 2D
/// layer 9 (no camera, no lock axis). Main thread only.
class QyParticleContainer2D final : public QyParticleContainerOf<QyParticleContainer2D, QySgBasicParticle> {
 public:
  /// The prototype: registered, and its index kept as the 2D pool index.
  QyParticleContainer2D();
  QyParticleContainer2D(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainer2D() override;

  /// The registry index of the 2D pool; -1 (all bits) before the prototype
  /// is made.
  static std::uint32_t Get2DIndex() { return ms_ui2DIndex; }

  /// As the basic pool.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One flat quad per live, drawn particle not about to be removed, in
  /// pool order, on layer 9; nothing into a render-to-texture window.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_ui2DIndex;
};

#pragma once
// The pool of death trigger particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of death-trigger particles: one prototype instance, made by
/// the engine's bootstrap right after the registrations of that type's
/// classes, and one pool per particle system. Its update runs the basic
/// alive and dying steps; a record about to be removed is taken out of the
/// pool first (its position and owner kept) and its owner's triggers fire
/// after, so that whatever they do to this pool (an emitter spawning into
/// it) meets a consistent pool. Records whose type has no definition are
/// left alone. Its drawing is the basic pool's. Main thread only.
class QyParticleContainerDeathTrigger final
    : public QyParticleContainerOf<QyParticleContainerDeathTrigger, QySgBasicParticle> {
 public:
  /// The prototype: registered, and its index kept as the pool index.
  QyParticleContainerDeathTrigger();
  QyParticleContainerDeathTrigger(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerDeathTrigger() override;

  /// The registry index of the pool; -1 (all bits) before the prototype is
  /// made.
  static std::uint32_t GetDeathTriggerIndex() { return ms_uiDeathTriggerIndex; }

  /// Nothing without a system or while the scene is paused; see the class.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// As the basic pool.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_uiDeathTriggerIndex;
};

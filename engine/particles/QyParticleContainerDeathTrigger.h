#pragma once
// The pool of death-trigger particles.

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of death-trigger particles: one prototype instance, made by the engine's
/// bootstrap right after the registrations of that type's classes, and one
/// pool per particle system.
///
/// So far its pools keep records but nothing spawns into them: their update,
/// drawing and debug drawing come with the type. Main thread only.
class QyParticleContainerDeathTrigger final
    : public QyParticleContainerOf<QyParticleContainerDeathTrigger, QySgBasicParticle> {
 public:
  QyParticleContainerDeathTrigger() = default;
  QyParticleContainerDeathTrigger(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}

  void UpdateAll(QySgParticleSystemNode* /*system*/) override {}
  void Render() override {}
  void DebugDraw() override {}
};

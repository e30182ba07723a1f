#pragma once
// The pool of basic particles.

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of basic particles: one prototype instance, made by the engine's
/// bootstrap right after the registrations of that type's classes, and one
/// pool per particle system.
///
/// So far its pools keep records but nothing spawns into them: their update,
/// drawing and debug drawing come with the type. Main thread only.
class QyParticleContainerBasic final
    : public QyParticleContainerOf<QyParticleContainerBasic, QySgBasicParticle> {
 public:
  QyParticleContainerBasic() = default;
  QyParticleContainerBasic(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}

  void UpdateAll(QySgParticleSystemNode* /*system*/) override {}
  void Render() override {}
  void DebugDraw() override {}
};

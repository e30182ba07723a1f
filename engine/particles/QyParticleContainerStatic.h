#pragma once
// The pool of static particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgStaticParticle.h"

/// The container of static particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update runs the static alive and
/// dying steps; its drawing writes one camera-facing (or axis-locked) quad
/// per drawn particle on render layer 3. Main thread only.
class QyParticleContainerStatic final
    : public QyParticleContainerOf<QyParticleContainerStatic, QySgStaticParticle> {
 public:
  /// The prototype: registered, and its index kept as the static pool index.
  QyParticleContainerStatic();
  QyParticleContainerStatic(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerStatic() override;

  /// The registry index of the static pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetStaticIndex() { return ms_uiStaticIndex; }

  /// Nothing without a system; else the common update frame with the static
  /// alive and dying steps.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One quad per live, drawn particle not about to be removed, in pool
  /// order; nothing into a render-to-texture window.
  void Render() override;
  /// The glyph 0xC1 at every live particle (colour 0x40808080).
  void DebugDraw() override;

 private:
  static std::uint32_t ms_uiStaticIndex;
};

#pragma once
// The pool of basic single-material particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of basic single-material particles: one prototype instance,
/// made by the engine's bootstrap right after the registrations of that
/// type's classes, and one pool per particle system. Its update is the
/// basic pool's; its drawing writes every live particle in strips of at most
/// 1,666 quads with the material and lock axis of the first live record's
/// type (each particle keeping its own type's colour), on layer 3. Main
/// thread only.
class QyParticleContainerBasicSingleMat final
    : public QyParticleContainerOf<QyParticleContainerBasicSingleMat, QySgBasicParticle> {
 public:
  /// The most particles one strip takes (9,994 vertices).
  static constexpr std::uint32_t BATCH_PARTICLES = 1666;

  /// The prototype: registered, and its index kept as the pool index.
  QyParticleContainerBasicSingleMat();
  QyParticleContainerBasicSingleMat(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerBasicSingleMat() override;

  /// The registry index of the pool; -1 (all bits) before the prototype is
  /// made.
  static std::uint32_t GetSingleMatIndex() { return ms_uiSingleMatIndex; }

  /// As the basic pool.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// Every live particle in pool order, in strips of at most 1,666: a drawn
  /// one as a basic quad, a hidden one (about to be removed or its draw flag
  /// clear) as a zero-area quad at its centre with colour 0, so the strip
  /// keeps its size. The material (else "Qy_Material_Debug_3D") and lock
  /// axis are those of the first live record's type. Nothing into a
  /// render-to-texture window.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_uiSingleMatIndex;
};

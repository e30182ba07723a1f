#pragma once
// The pool of refraction particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of refraction particles: one prototype instance, made by
/// the engine's bootstrap right after the registrations of that type's
/// classes, and one pool per particle system. Its update is the basic
/// pool's; its drawing writes one strip of camera-facing quads (at most 500)
/// on layer 6 with the first particle's material, whose screen stage samples
/// the picture grabbed before that layer at the corners pulled towards each
/// particle's centre by its size z. Main thread only.
class QyParticleContainerRefraction final
    : public QyParticleContainerOf<QyParticleContainerRefraction, QySgBasicParticle> {
 public:
  /// The most particles drawn per frame.
  static constexpr std::uint32_t MAX_DRAWN = 500;
  /// The layer drawn after the screen grab.
  static constexpr std::uint32_t LAYER = 6;

  /// The prototype: registered, and its index kept as the refraction pool
  /// index.
  QyParticleContainerRefraction();
  QyParticleContainerRefraction(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerRefraction() override;

  /// The registry index of the refraction pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetRefractionIndex() { return ms_uiRefractionIndex; }

  /// As the basic pool.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// The first 500 live particles in pool order as one strip: a drawn one as
  /// a quad, a hidden one (about to be removed or its draw flag clear) as a
  /// zero-area quad at its centre with colour 0. Nothing without a material
  /// (there is no fallback), with a material of more than two stages, when
  /// the reservation is refused, or into a render-to-texture window.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_uiRefractionIndex;
};

#pragma once
// The pool of lit particles.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of lit particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update is the basic pool's; its
/// drawing writes the basic quads, coloured by the active lights at each
/// particle, into strips of at most 1,666 particles with the first
/// particle's material, on layer 3. Main thread only.
/// The active lights as lit particles read them: taken once per drawing
/// (position, spot axis and cone cosines, colour, falloff power and kind of
/// each light with a light definition), then summed at every particle.
class QyParticleLightSet {
 public:
  /// Takes the light manager's active lights; the storage is kept for the
  /// next take.
  void Take();
  /// The sum of the lights taken at `position`, each channel clamped to
  /// 0..1 (red, green, blue, alpha): ambient and directional lights add their
  /// colour and their colour over distance^falloff; point lights the latter;
  /// spot lights the latter times the cone factor; other kinds nothing. A
  /// distance^falloff of 0 counts as 1.1754944e-37. False (and `sum`
  /// untouched) when no light was active.
  bool Sum(const QyVector3& position, float sum[4]) const;

 private:
  struct Light {
    QyVector3 position;
    QyVector3 axis;
    float colour[4];
    float cosInner;
    float cosOuter;
    std::uint32_t falloff;
    std::uint32_t type;
  };
  std::vector<Light> m_aLights;
  bool m_bActive = false;
};

class QyParticleContainerLit final : public QyParticleContainerOf<QyParticleContainerLit, QySgBasicParticle> {
 public:
  /// The most particles one strip takes (9,994 vertices).
  static constexpr std::uint32_t BATCH_PARTICLES = 1666;

  /// The prototype: registered, and its index kept as the lit pool index.
  QyParticleContainerLit();
  QyParticleContainerLit(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerLit() override;

  /// The registry index of the lit pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetLitIndex() { return ms_uiLitIndex; }

  /// As the basic pool.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// Every live particle in pool order, in strips of at most 1,666: a drawn
  /// one as a lit basic quad, a hidden one (about to be removed or its draw
  /// flag clear) as a zero-area quad at its centre with colour 0, so the
  /// strip keeps its size. A refused reservation draws nothing of its
  /// strip. Nothing into a render-to-texture window.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_uiLitIndex;
  QyParticleLightSet m_Lights;
};

/// The sum of the active lights at `position` (`QyParticleLightSet::Sum`
/// over the lights active now).
bool QyParticleLightSum(const QyVector3& position, float sum[4]);

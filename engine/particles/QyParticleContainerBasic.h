#pragma once
// The pool of basic particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QySgBasicParticle.h"

/// The container of basic particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update runs the basic alive and
/// dying steps (with the affector pass); its drawing writes one quad per
/// drawn particle, turned by the particle's angle, locked, or stretched
/// along its motion ("Motion Blur Approx"). Main thread only.
class QyParticleContainerBasic final
    : public QyParticleContainerOf<QyParticleContainerBasic, QySgBasicParticle> {
 public:
  /// The prototype: registered, and its index kept as the basic pool index.
  QyParticleContainerBasic();
  QyParticleContainerBasic(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerBasic() override;

  /// The registry index of the basic pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetBasicIndex() { return ms_uiBasicIndex; }

  /// Nothing without a system; else the common update frame with the basic
  /// alive and dying steps.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One quad per live, drawn particle not about to be removed, in pool
  /// order; nothing into a render-to-texture window.
  void Render() override;
  /// A line from every live particle to position + 0.05 x velocity (colour
  /// 0x80808080).
  void DebugDraw() override;

 private:
  static std::uint32_t ms_uiBasicIndex;
};

struct QyMatrix44;
struct QyVector3;

/// The half axes R and U of a basic particle's quad with centre `centre`,
/// camera matrix `camera` and lock axis `lockAxis`: the camera's X and Y
/// turned by the particle's angle and scaled by its size, locked axes 1 to 5
/// replacing R, U or both, and lock axis 6 stretching the quad along the
/// velocity.
void QyBasicParticleAxes(const QySgBasicParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                         const QyVector3& centre, QyVector3& r, QyVector3& u);

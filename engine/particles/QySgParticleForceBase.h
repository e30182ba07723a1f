#pragma once
// The runtime particle force (the base of the force kinds).

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"

/// A force changes the velocity of the particles it acts on by strength x
/// step along a direction of its kind (point, directional, bidirectional,
/// twist, cone, funnel). One inside a particle system acts on that system's
/// particles with the system's step; one outside every system is global, in
/// the particle manager's global forces, acting on the particle types of its
/// group with the scene's frame delta. Its strength may fall off with the
/// distance from its origin and wander randomly from update to update.
///
/// Main thread only.
class QySgParticleForceBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBase();
  ~QySgParticleForceBase() override;

  /// "GlobalAffectorGroupIdOverride", "ForceMultiplier" (twice, the second
  /// view with type code 0x10306), "FalloffDistanceMultiplier" and the icon
  /// texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceBase);

  /// The transform node's release; then a local force only forgets its
  /// system (the system empties its list); a global one leaves the global
  /// forces (its own entry, else the first entry of the same name; "NoName"
  /// for an unnamed node).
  void OnRelease() override;
  /// The random walk of the strength and reach offsets (both 0 without
  /// `Randomise`), one step per update whatever the frame time.
  void Update() override;
  /// While enabled: a wire sphere of the reach, a line of the strength and
  /// the marker glyph 0xC2.
  void DebugRender() override;

  /// Acts on a particle; nothing in the base.
  virtual void ApplyToParticle(QySgBasicParticle& /*particle*/) {}
  /// Acts on `count` particles as `ApplyToParticle` acts on each in turn
  /// (the kinds override it with one loop over the batch).
  virtual void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) ApplyToParticle(*particles[i]);
  }

  /// The strength on a particle at world matrix `m`: (`Force` + offset) x
  /// `ForceMultiplier` x the particle's force multiplier x the falloff.
  float ComputeStrength(const QySgBasicParticle& particle, const QyMatrix44& m);

  /// "ForceMultiplier": scales the force; 0 switches it off.
  float GetForceMultiplier() const { return m_fForceMultiplier; }
  void SetForceMultiplier(float value) { m_fForceMultiplier = value; }
  float GetFalloffDistanceMultiplier() const { return m_fFalloffDistanceMultiplier; }
  void SetFalloffDistanceMultiplier(float value) { m_fFalloffDistanceMultiplier = value; }
  float GetStrengthOffset() const { return m_fStrengthOffset; }
  float GetReachOffset() const { return m_fReachOffset; }

  /// The particle system whose particles the force acts on, or null for a
  /// global force (set by its instancing; not counted).
  QySgParticleSystemNode* GetOwnerSystem() const { return m_pOwnerSystem; }
  void SetOwnerSystem(QySgParticleSystemNode* system) { m_pOwnerSystem = system; }

  /// "GlobalAffectorGroupIdOverride": when 0 or more, replaces the
  /// definition's group id.
  std::int32_t GetGroupIdOverride() const { return m_iGroupIdOverride; }
  void SetGroupIdOverride(std::int32_t id) { m_iGroupIdOverride = id; }
  /// The group id by which a global force picks the particle types it acts
  /// on: the override when 0 or more, else the definition's (0 without one).
  std::int32_t GetGroupId();

  /// The definition as a force definition, or null (looked up again only
  /// after a runtime node was given another definition).
  QyDefParticleForceBase* GetForceDef() {
    const std::uint32_t version = QyManagerBase::GetSgDefinitionVersion();
    if (!m_bForceDefKnown || version != m_uiForceDefVersion) LookUpForceDef(version);
    return m_pForceDef;
  }

 protected:
  /// The common frame of every kind's `ApplyToParticle`: false unless the
  /// node is enabled with a non-zero `ForceMultiplier` and a definition;
  /// else the strength x step in `s`, `m` being the node's world matrix.
  bool StrengthStep(const QySgBasicParticle& particle, const QyMatrix44& m, float& s);
  /// The batch form of `StrengthStep` and `Push`: nothing unless the node is
  /// enabled with a non-zero `ForceMultiplier` and a definition; else each
  /// particle is pushed by its strength x step along `direction(particle,
  /// m)` (weight 1), with the same values `ApplyToParticle` gives. What the
  /// node gives is read once for the batch.
  template <class Direction>
  void PushAll(QySgBasicParticle* const* particles, std::uint32_t count, Direction&& direction);
  /// The directions `PushLanes` takes four particles at a time: unit (p -
  /// O), the unit Z axis, and unit ((p - O) x Z).
  enum class LaneDirection { FROM_ORIGIN, ALONG_Z, TWIST };
  /// `PushAll` for a force without falloff, four particles at a time, with
  /// the same values; false (nothing done) for a force with falloff or
  /// without the vector unit.
  bool PushLanes(QySgBasicParticle* const* particles, std::uint32_t count, LaneDirection direction);
  /// velocity += s x w x u.
  static void Push(QySgBasicParticle& particle, float s, float w, const QyVector3& u) {
    particle.m_vVelocity = particle.m_vVelocity + QyParticleScale(s * w, u);
  }
  /// `v` made unit length.
  static QyVector3 Unit(const QyVector3& v) { return QyParticleUnit(v); }
  /// The world matrix, as `GetWorldMatrix` gives it, without the virtual
  /// call (a force's pass reads it once per particle).
  const QyMatrix44& ForceMatrix() const {
    return GetWorldMatrixOfBuffer(QyFrameState::GetUpdateBufferIndex());
  }

 private:
  QySgParticleSystemNode* m_pOwnerSystem = nullptr;
  float m_fForceMultiplier = 1.0f;
  float m_fFalloffDistanceMultiplier = 1.0f;
  float m_fStrengthOffset = 0.0f;
  float m_fReachOffset = 0.0f;
  std::int32_t m_iGroupIdOverride = -1;
  void LookUpForceDef(std::uint32_t version);
  float Strength(const QyDefParticleForceBase& d, const QySgBasicParticle& particle,
                 const QyMatrix44& m) const;

  QyDefParticleForceBase* m_pForceDef = nullptr;
  std::uint32_t m_uiForceDefVersion = 0;
  bool m_bForceDefKnown = false;
};

/// `base` to the integer power `power` by repeated squaring (power 0 gives
/// 1; a negative power the reciprocal, or 0 where that reciprocal would be
/// infinite).
float QyParticleFalloffPower(float base, std::int32_t power);

// Inline: a force's pass computes them for every particle.
inline float QySgParticleForceBase::Strength(const QyDefParticleForceBase& definition,
                                             const QySgBasicParticle& particle, const QyMatrix44& m) const {
  const QyDefParticleForceBase* d = &definition;
  float f = 0.0f;
  if (d->m_uiFalloffType == 0) {
    f = 1.0f;
  } else if (d->m_uiFalloffType == 1) {
    const float reach = m_fFalloffDistanceMultiplier * d->m_fFalloffDistance;
    const QyVector3 origin = QyTranslationOf(m);
    const float distance = QyParticleLength(particle.m_vPosition - origin);
    if (distance > reach) return 0.0f;
    const float divisor = (d->m_fFalloffDistance + m_fReachOffset) * m_fFalloffDistanceMultiplier;
    // A zero reach, or a reach offset that cancels the distance, leaves no
    // falloff curve: no strength rather than a division by 0.
    if (reach != 0.0f && divisor != 0.0f) {
      const float g = distance / divisor;
      f = QyParticleFalloffPower(d->m_uiInverseFalloff ? g : 1.0f - g, d->m_iFalloffPower);
    }
  }
  return (d->m_fForce + m_fStrengthOffset) * m_fForceMultiplier * (particle.m_fForceMultiplier * f);
}

inline bool QySgParticleForceBase::StrengthStep(const QySgBasicParticle& particle, const QyMatrix44& m,
                                                float& s) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || m_fForceMultiplier == 0.0f) return false;
  const QyDefParticleForceBase* d = GetForceDef();
  if (!d) return false;
  s = Strength(*d, particle, m) * QyParticleAffectorStep(m_pOwnerSystem);
  return true;
}

template <class Direction>
void QySgParticleForceBase::PushAll(QySgBasicParticle* const* particles, std::uint32_t count,
                                    Direction&& direction) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || m_fForceMultiplier == 0.0f) return;
  const QyDefParticleForceBase* d = GetForceDef();
  if (!d) return;
  // Copies the writes to the particles cannot touch.
  const QyMatrix44 m = ForceMatrix();
  const float step = QyParticleAffectorStep(m_pOwnerSystem);
  if (d->m_uiFalloffType == 0) {
    // No falloff: the strength is (Force + offset) x ForceMultiplier x the
    // particle's multiplier (x 1), in that order.
    const float k = (d->m_fForce + m_fStrengthOffset) * m_fForceMultiplier;
    for (std::uint32_t i = 0; i < count; ++i) {
      QySgBasicParticle& p = *particles[i];
      const float s = k * p.m_fForceMultiplier * step;
      Push(p, s, 1.0f, direction(p, m));
    }
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    QySgBasicParticle& p = *particles[i];
    const float s = Strength(*d, p, m) * step;
    Push(p, s, 1.0f, direction(p, m));
  }
}

/*
 * Holds what the kinds of force share: the cached definition, the strength with its random
 * offsets, the removal from the global list and a vector loop over batches of particles. Update
 * moves the two offsets, and later strength calculations and the debug drawing read them together
 * with the node's multipliers. GetForceDef stands in front of these paths, and a node without a
 * force definition exerts no strength. PushLanes takes only forces without falloff and tells its
 * caller through the result whether the batch still has to be handled.
 */
#include "engine/particles/QySgParticleForceBase.h"

#include <string>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyMTRand.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleLanes.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyDebugManager.h"

QySgParticleForceBase::QySgParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceBase::~QySgParticleForceBase() {
  m_pOwnerSystem = nullptr;
}

QY_DEFINE_CLASS(QySgParticleForceBase, QySgTransformNode, "QPFI", 540, QyParticleManager::Find())

void QySgParticleForceBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  if (!attributes) return;
  attributes->AddValue("GlobalAffectorGroupIdOverride", 0x4, &m_iGroupIdOverride);
  attributes->AddValue("ForceMultiplier", 0x6, &m_fForceMultiplier);
  attributes->AddValue("ForceMultiplier", 0x10306, &m_fForceMultiplier);
  attributes->AddValue("FalloffDistanceMultiplier", 0x6, &m_fFalloffDistanceMultiplier);
}

// A failed cast is remembered as well: m_bForceDefKnown tells "looked up, none found" from "not
// looked up yet", so a node without a force definition does not repeat the cast on each call. The
// version stored is the one the caller compared, and a later change of it brings the next lookup.
void QySgParticleForceBase::LookUpForceDef(std::uint32_t version) {
  m_pForceDef = dynamic_cast<QyDefParticleForceBase*>(GetDefinition());
  m_uiForceDefVersion = version;
  m_bForceDefKnown = true;
}

std::int32_t QySgParticleForceBase::GetGroupId() {
  // 0 is a real override and only a negative value means none: with a definition of group 9, an
  // override of 0 gives 0 and one of -1 gives 9.
  if (m_iGroupIdOverride >= 0) return m_iGroupIdOverride;
  const QyDefParticleForceBase* definition = GetForceDef();
  return definition ? static_cast<std::int32_t>(definition->GetGlobalAffectorGroupId()) : 0;
}

namespace {

// The random walk of one offset: up to `step` either way, then kept below
// `high` and above `low`, in that order.
float Wander(float offset, float step, float low, float high) {
  // The draw from 0 to 1 is stretched to -1 to 1. From 0.2 with a step of 0.1, a draw of 0.9 gives
  // 0.28, which a `high` of 0.25 cuts to 0.25. If the limits are crossed, `low` wins because it is
  // applied last.
  offset += step * (2.0f * QyMTRand::Get().NextFloat() - 1.0f);
  if (offset > high) offset = high;
  if (offset < low) offset = low;
  return offset;
}

}  // namespace

void QySgParticleForceBase::OnRelease() {
  // The node's release drops its name: the name is taken first, so the
  // search below looks for this force's own name and not for "NoName".
  const std::string name = QyParticleLabelName(this);
  QySgTransformNode::OnRelease();
  if (m_pOwnerSystem) {
    m_pOwnerSystem = nullptr;
    return;
  }
  if (QyParticleManager* manager = QyParticleManager::Find()) {
    QyRefArray& forces = manager->GetGlobalForces();
    // IndexOf gives the count when the force is not in the list. The search by name then stops at
    // the first match, which can be the entry of another force; if none matches, `at` ends at the
    // count again and nothing is removed.
    std::int32_t at = forces.IndexOf(this);
    if (at == forces.GetCount()) {
      for (at = 0; at < forces.GetCount(); ++at) {
        const QyNodeBase* other = forces[at];
        if (other && name == QyParticleLabelName(other)) break;
      }
    }
    if (at < forces.GetCount()) forces.RemoveAt(at);  // the handle releases the list's reference
  }
  m_pOwnerSystem = nullptr;
}

void QySgParticleForceBase::Update() {
  const QyDefParticleForceBase* d = GetForceDef();
  // Switching the randomising off clears the offsets instead of freezing them, so the strength
  // returns to the definition's plain values.
  if (!d || !d->m_uiRandomise) {
    m_fStrengthOffset = 0.0f;
    m_fReachOffset = 0.0f;
    return;
  }
  m_fStrengthOffset = Wander(m_fStrengthOffset, d->m_fRandomiseForceMultipler, d->m_fRandomiseForceMin,
                             d->m_fRandomiseForceMax);
  m_fReachOffset = Wander(m_fReachOffset, d->m_fRandomiseFalloffMultipler, d->m_fRandomiseFalloffMin,
                          d->m_fRandomiseFalloffMax);
}

float QyParticleFalloffPower(float base, std::int32_t power) {
  // The negation is done unsigned because the lowest 32-bit integer has no positive counterpart;
  // it becomes 2147483648 here.
  std::uint32_t n = power < 0 ? 0u - static_cast<std::uint32_t>(power) : static_cast<std::uint32_t>(power);
  float result = 1.0f;
  float square = base;
  // Each set bit of n multiplies in the matching square. For base 0.5 and power 5 (binary 101)
  // these are 0.5 and 0.0625, giving 0.03125 in three rounds.
  while (n) {
    if (n & 1u) result *= square;
    square *= square;
    n >>= 1;
  }
  if (power >= 0) return result;
  // A negative power of 0 (or of a base whose power underflows) would be
  // infinite and poison the velocity for good.
  return result == 0.0f ? 0.0f : 1.0f / result;
}

// Gives the strength alone: neither the enabled flag nor the step enters here, unlike in
// StrengthStep. The caller chooses the matrix whose translation is the origin of the falloff.
float QySgParticleForceBase::ComputeStrength(const QySgBasicParticle& particle, const QyMatrix44& m) {
  const QyDefParticleForceBase* d = GetForceDef();
  return d ? Strength(*d, particle, m) : 0.0f;
}

void QySgParticleForceBase::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const QyDefParticleForceBase* d = GetForceDef();
  const QyVector3 origin = QyTranslationOf(GetWorldMatrix());
  QyDebugManager* debug = QyDebugManager::Find();
  if (d && debug) {
    // The radius is the divisor of the falloff curve, random offset included, so the sphere
    // changes size as the reach wanders.
    debug->DrawWireSphereAxisColours(
        origin, (d->m_fFalloffDistance + m_fReachOffset) * m_fFalloffDistanceMultiplier, 16);
    // The particle's own multiplier and the falloff are left out. k is added on each axis, so
    // Force 2 with multiplier 1.5 draws from (1, 0, 0) to (4, 3, 3).
    const float k = (d->m_fForce + m_fStrengthOffset) * m_fForceMultiplier;
    debug->DrawLine(origin, origin + QyVector3(k, k, k), QyRGBA(0x80808000u));
  }
  QyDrawParticleGlyph(QY_PARTICLE_FORCE_GLYPH, QY_PARTICLE_GLYPH_COLOUR, origin);
}

bool QySgParticleForceBase::PushLanes(QySgBasicParticle* const* particles, std::uint32_t count,
                                      LaneDirection direction) {
#if defined(__SSE2__)
  using QyParticleLanes::Lanes;
  using QyParticleLanes::Splat;
  // True means that nothing is left to do, which covers a force that is switched off or has no
  // definition. False sends the caller to another path, so it may be returned only before a
  // particle has been written.
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || m_fForceMultiplier == 0.0f) return true;
  const QyDefParticleForceBase* d = GetForceDef();
  if (!d) return true;
  if (d->m_uiFalloffType != 0) return false;
  const QyMatrix44& m = ForceMatrix();
  const Lanes origin = Splat(QyMatrixRow(m, 3));
  // The raw axis is enough for the cross product, as that result is made unit length afterwards; a
  // push along Z needs the axis normalised beforehand.
  const Lanes axis = Splat(QyMatrixRow(m, 2));
  const Lanes unitAxis = Splat(QyParticleUnit(QyMatrixRow(m, 2)));
  // The strength x step of each particle: (Force + offset) x
  // ForceMultiplier x the particle's multiplier, then x the step.
  const __m128 k = _mm_set1_ps((d->m_fForce + m_fStrengthOffset) * m_fForceMultiplier);
  const __m128 step = _mm_set1_ps(QyParticleAffectorStep(m_pOwnerSystem));
  for (std::uint32_t start = 0; start < count; start += 4) {
    const QySgBasicParticle* lane[4];
    // All four lanes are read below, so the spare lanes of a short last group must point at
    // readable records too.
    QyParticleLanes::LaneRecords(particles, start, count, lane);
    const __m128 multiplier = _mm_setr_ps(lane[0]->m_fForceMultiplier, lane[1]->m_fForceMultiplier,
                                          lane[2]->m_fForceMultiplier, lane[3]->m_fForceMultiplier);
    // Multiplied in the same order as in PushAll, since another order could round differently and
    // the two paths are meant to agree.
    const __m128 s = _mm_mul_ps(_mm_mul_ps(k, multiplier), step);
    Lanes u = unitAxis;
    if (direction != LaneDirection::ALONG_Z) {
      const Lanes away = QyParticleLanes::Transpose(lane, &QySgBasicParticle::m_vPosition) - origin;
      u = QyParticleLanes::Unit(direction == LaneDirection::TWIST ? QyParticleLanes::Cross(away, axis)
                                                                  : away);
    }
    const Lanes velocity =
        QyParticleLanes::Transpose(lane, &QySgBasicParticle::m_vVelocity) + QyParticleLanes::Scale(s, u);
    alignas(16) float vx[4], vy[4], vz[4];
    _mm_store_ps(vx, velocity.x);
    _mm_store_ps(vy, velocity.y);
    _mm_store_ps(vz, velocity.z);
    // Writes back only real particles: with a count of 6 the second group starts at 4 and stores 2
    // results, dropping those of the spare lanes.
    const std::uint32_t n = count - start < 4 ? count - start : 4;
    for (std::uint32_t j = 0; j < n; ++j) particles[start + j]->m_vVelocity = QyVector3(vx[j], vy[j], vz[j]);
  }
  return true;
#else
  (void)particles;
  (void)count;
  (void)direction;
  return false;
#endif
}

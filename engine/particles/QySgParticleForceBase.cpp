#include "engine/particles/QySgParticleForceBase.h"

#include <string>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyMTRand.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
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

void QySgParticleForceBase::LookUpForceDef(std::uint32_t version) {
  m_pForceDef = dynamic_cast<QyDefParticleForceBase*>(GetDefinition());
  m_uiForceDefVersion = version;
  m_bForceDefKnown = true;
}

std::int32_t QySgParticleForceBase::GetGroupId() {
  if (m_iGroupIdOverride >= 0) return m_iGroupIdOverride;
  const QyDefParticleForceBase* definition = GetForceDef();
  return definition ? static_cast<std::int32_t>(definition->GetGlobalAffectorGroupId()) : 0;
}

namespace {

const char* NameOrNoName(const QyNodeBase* node) {
  const char* name = node->GetName();
  return name ? name : "NoName";
}

// The random walk of one offset: up to `step` either way, then kept below
// `high` and above `low`, in that order.
float Wander(float offset, float step, float low, float high) {
  offset += step * (2.0f * QyMTRand::Get().NextFloat() - 1.0f);
  if (offset > high) offset = high;
  if (offset < low) offset = low;
  return offset;
}

}  // namespace

void QySgParticleForceBase::OnRelease() {
  // The node's release drops its name: the name is taken first, so the
  // search below looks for this force's own name and not for "NoName".
  const std::string name = NameOrNoName(this);
  QySgTransformNode::OnRelease();
  if (m_pOwnerSystem) {
    m_pOwnerSystem = nullptr;
    return;
  }
  if (QyParticleManager* manager = QyParticleManager::Find()) {
    QyRefArray& forces = manager->GetGlobalForces();
    std::int32_t at = forces.IndexOf(this);
    if (at == forces.GetCount()) {
      for (at = 0; at < forces.GetCount(); ++at) {
        const QyNodeBase* other = forces[at];
        if (other && name == NameOrNoName(other)) break;
      }
    }
    if (at < forces.GetCount()) forces.RemoveAt(at);  // the handle releases the list's reference
  }
  m_pOwnerSystem = nullptr;
}

void QySgParticleForceBase::Update() {
  const QyDefParticleForceBase* d = GetForceDef();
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
  std::uint32_t n = power < 0 ? 0u - static_cast<std::uint32_t>(power) : static_cast<std::uint32_t>(power);
  float result = 1.0f;
  float square = base;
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
    debug->DrawWireSphereAxisColours(
        origin, (d->m_fFalloffDistance + m_fReachOffset) * m_fFalloffDistanceMultiplier, 16);
    const float k = (d->m_fForce + m_fStrengthOffset) * m_fForceMultiplier;
    debug->DrawLine(origin, origin + QyVector3(k, k, k), QyRGBA(0x80808000u));
  }
  QyDrawParticleGlyph(QY_PARTICLE_FORCE_GLYPH, QY_PARTICLE_GLYPH_COLOUR, origin);
}

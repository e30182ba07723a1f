/*
 * Keeps a particle type's live count, checks it against a limit, and supplies the colours its
 * particles are tinted with. CanSpawn only reads the count, so whoever starts or ends a particle
 * has to keep it up to date through AddLiveCount or SetLiveCount. The colours live as vectors in
 * the render parameters and are converted on each read and write.
 */
#include "engine/particles/QySgParticleNodeBase.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleSystemNode.h"

namespace {

QyfRGBA ToRGBA(const QyVector4& v) {
  return QyfRGBA(v.x, v.y, v.z, v.w);
}
QyVector4 ToVector(const QyfRGBA& c) {
  QyVector4 v;
  v.x = c.r;
  v.y = c.g;
  v.z = c.b;
  v.w = c.a;
  return v;
}

}  // namespace

QySgParticleNodeBase::QySgParticleNodeBase() {
  // Base constructors run first, so the same call in a derived class's constructor replaces this
  // identity.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleNodeBase, QySgRenderNode, "QPPI", 1880, QyParticleManager::Find())

void QySgParticleNodeBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("LifeMultiplier", 6, &m_fLifeMultiplier);
  attributes->AddValue("MaxInstancesOverride", 5, &m_iMaxInstancesOverride);
}

int QySgParticleNodeBase::Reset() {
  QySgTransformNode::Reset();
  // The particles already out stay in their pools: a type limited to 3 can have 6 out after a
  // reset and a new burst.
  m_iLiveCount = 0;
  return 1;
}

bool QySgParticleNodeBase::CanSpawn() const {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return false;
  // Override 5 with default 3 and 4 live still allows a particle, as the default is not looked at.
  if (m_iMaxInstancesOverride != -1) return m_iLiveCount < m_iMaxInstancesOverride;
  const QyDefParticleNodeBase* definition = GetParticleDef();
  const std::int32_t limit = definition ? definition->m_iMaxInstancesDefault : -1;
  return limit == -1 || m_iLiveCount < limit;
}

QyDefParticleNodeBase* QySgParticleNodeBase::GetParticleDef() const {
  return dynamic_cast<QyDefParticleNodeBase*>(GetDefinition());
}

QyfRGBA QySgParticleNodeBase::GetColourMul() const {
  return ToRGBA(GetRenderParams().m_ColourMul);
}
void QySgParticleNodeBase::SetColourMul(const QyfRGBA& colour) {
  GetRenderParams().m_ColourMul = ToVector(colour);
}
QyfRGBA QySgParticleNodeBase::GetColourAdd() const {
  return ToRGBA(GetRenderParams().m_ColourAdd);
}
void QySgParticleNodeBase::SetColourAdd(const QyfRGBA& colour) {
  GetRenderParams().m_ColourAdd = ToVector(colour);
}

QySgParticleSystemNode* QySgParticleNodeBase::GetSystem() const {
  // No reference taken: this runs once per run of one type while drawing.
  for (QySgNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    // IsKindOf accepts derived systems too, and is what makes the static_cast below valid.
    if (QyClassDesc::IsKindOf(ancestor->GetClassDesc(), QySgParticleSystemNode::StaticClassDesc()))
      return static_cast<QySgParticleSystemNode*>(ancestor);
  }
  return nullptr;
}

void QySgParticleNodeBase::GetDrawnColour(QyfRGBA& mul, QyfRGBA& add) const {
  mul = GetColourMul();
  add = GetColourAdd();
  const QySgParticleSystemNode* system = GetSystem();
  if (!system) return;
  const QyfRGBA& s = system->GetColourMul();
  mul = QyfRGBA(mul.r * s.r, mul.g * s.g, mul.b * s.b, mul.a * s.a);
  // The system's multiplier, not its addend, is used: addend 0.4 under multiplier 0.5 gives 0.2.
  add = QyfRGBA(add.r * s.r, add.g * s.g, add.b * s.b, add.a * s.a);
}

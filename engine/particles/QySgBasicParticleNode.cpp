/*
 * Sets up moving particles and advances them each step. A new record gets its spin, acceleration
 * and force multiplier from random draws within the definition's ranges. An update runs the static
 * particle's update first, then growth and spin, then the affector pass, and last the motion, so
 * forces act on the velocity before it is used. The motion can be done for one record or for a
 * batch gathered under one owner.
 */
#include "engine/particles/QySgBasicParticleNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgBasicParticleNode::QySgBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBasicParticleNode, QySgStaticParticleNode, "QPPb", 1888, QyParticleManager::Find())

void QySgBasicParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (attributes) attributes->AddValue("GlobalAffectorGroupIdOverride", 4, &m_iGlobalAffectorGroupIdOverride);
}

// The dynamic cast runs only when the definition pointer differs from the one last seen, since the
// updates ask for this once per particle. A failed cast is remembered too, as null.
QyDefBasicParticleNode* QySgBasicParticleNode::GetBasicDef() {
  const QyNodeBase* definition = GetDefinition();
  if (definition != m_pBasicDefOf) {
    m_pBasicDefOf = definition;
    m_pBasicDef = dynamic_cast<QyDefBasicParticleNode*>(GetDefinition());
  }
  return m_pBasicDef;
}

QyParticleAffectorUse QySgBasicParticleNode::GetAffectorUse() {
  QyParticleAffectorUse use;
  const QyDefBasicParticleNode* d = GetBasicDef();
  if (!d) return use;
  use.m_bGlobalAffectors = d->m_uiUseGlobalParticleAffectors != 0;
  use.m_bLocalAffectors = d->m_uiUseLocalParticleAffectors != 0;
  use.m_bGlobalColls = d->m_uiUseGlobalParticleColls != 0;
  use.m_bLocalColls = d->m_uiUseLocalParticleColls != 0;
  // An override of 0 or more wins, so 0 is a real group id; a negative one falls back to the
  // definition's group.
  use.m_iGroupId = m_iGlobalAffectorGroupIdOverride >= 0
                       ? m_iGlobalAffectorGroupIdOverride
                       : static_cast<std::int32_t>(d->m_uiGlobalAffectorGroupId);
  return use;
}

void QySgBasicParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record =
      static_cast<QySgBasicParticle*>(TakeRecord(emitter, QyParticleContainerBasic::GetBasicIndex()));
  if (!record) return;
  emitter->InitVelocity(record);
  InitBasicParticle(record);
}

void QySgBasicParticleNode::InitBasicParticle(QySgParticleBase* base) {
  auto* record = static_cast<QySgBasicParticle*>(base);
  const QyDefBasicParticleNode* d = GetBasicDef();
  if (!record || !d) return;
  SetupParticle(record);
  // The updates reach the definition through this pointer; a record without an owner neither
  // grows, spins nor moves here.
  record->m_pOwner = this;
  // Each value takes its own draw from the shared generator, so reordering these lines changes
  // which particle gets which values.
  record->m_fSpinRate = QyParticleRandomBetween(d->m_fZRotMin, d->m_fZrotMax);
  record->m_fAngle = QyParticleRandomBetween(d->m_fZRotMin, d->m_fZrotMax);
  record->m_fAcceleration = QyParticleRandomBetween(d->m_fAccMin, d->m_fAccMax);
  record->m_fForceMultiplier =
      QyParticleRandomBetween(d->m_fAffectorForceMultiplierMin, d->m_fAffectorForceMultiplierMax);
}

namespace {

constexpr float kTwoPi = 2.0f * QY_PARTICLE_PI;

// Size growth per second and spin.
void GrowAndSpin(QySgBasicParticle& record, const QyDefBasicParticleNode& d, float dt) {
  record.m_vSize = record.m_vSize + QyVector3::Scale(dt, d.m_vAddScalePerSecond);
  // A positive rate turns the angle downward, and a full turn is added back once it passes below
  // -2 pi: -6.4 becomes about -0.117.
  record.m_fAngle -= kTwoPi * record.m_fSpinRate * dt;
  if (record.m_fAngle < -kTwoPi) record.m_fAngle += kTwoPi;
}

// The motion with the velocity the affector pass left.
void Move(QySgBasicParticle& record, float dt) {
  // The velocity changes first and the position uses the new one. With speed 10, acceleration -0.5
  // and dt 0.1, a is -0.05, the speed becomes 9.5 and the particle moves 0.95.
  const float a = record.m_fAcceleration * dt;
  record.m_vVelocity = record.m_vVelocity + QyVector3::Scale(a, record.m_vVelocity);
  record.m_vPosition = record.m_vPosition + QyVector3::Scale(dt, record.m_vVelocity);
}

// The affector pass, then the motion with the new velocity.
void PushAndMove(QySgBasicParticle& record, QySgBasicParticleNode& owner, QySgParticleSystemNode& system) {
  system.ApplyAffectors(record, owner.GetAffectorUse());
  Move(record, system.GetStep());
}

}  // namespace

// Returns the owner when the particle should still be pushed and moved, or null when the static
// update has marked it for removal or no basic definition is found.
QySgBasicParticleNode* QyBeginBasicParticleAlive(QySgBasicParticle& record, QySgParticleSystemNode& system) {
  QyUpdateStaticParticleAlive(record, system);
  if (record.GetState() == QY_PARTICLE_REMOVE) return nullptr;
  auto* owner = static_cast<QySgBasicParticleNode*>(record.m_pOwner);
  const QyDefBasicParticleNode* d = owner ? owner->GetBasicDef() : nullptr;
  if (!d) return nullptr;
  GrowAndSpin(record, *d, system.GetStep());
  return owner;
}

QySgBasicParticleNode* QyBeginBasicParticleDying(QySgBasicParticle& record, QySgParticleSystemNode& system) {
  QyUpdateStaticParticleDying(record, system);
  auto* owner = static_cast<QySgBasicParticleNode*>(record.m_pOwner);
  const QyDefBasicParticleNode* d = owner ? owner->GetBasicDef() : nullptr;
  if (!d) return nullptr;
  GrowAndSpin(record, *d, system.GetStep());
  // Growth and spin have already been applied, so a dying particle that may not move still grows
  // and turns in place.
  return d->m_uiDyingParticlesMove ? owner : nullptr;
}

void QyUpdateBasicParticleAlive(QySgBasicParticle& record, QySgParticleSystemNode& system) {
  if (QySgBasicParticleNode* owner = QyBeginBasicParticleAlive(record, system))
    PushAndMove(record, *owner, system);
}

void QyUpdateBasicParticleDying(QySgBasicParticle& record, QySgParticleSystemNode& system) {
  if (QySgBasicParticleNode* owner = QyBeginBasicParticleDying(record, system))
    PushAndMove(record, *owner, system);
}

// Pushes all gathered records in one affector pass, then moves them. One owner's affector use
// serves the whole batch, so the records must share that owner, and the batch must be flushed
// before the owner changes. An empty batch returns before the owner is read.
void QyBasicParticleMotion::Flush() {
  if (m_uiCount == 0) return;
  m_System.ApplyAffectors(m_apRecords, m_uiCount, m_pOwner->GetAffectorUse());
  const float dt = m_System.GetStep();
  for (std::uint32_t i = 0; i < m_uiCount; ++i) Move(*m_apRecords[i], dt);
  m_uiCount = 0;
}

/*
 * Starts particles that carry their own rotation and, where a spawn definition is found, an
 * instance of it. InitParticle fills a record in a fixed order: identity orientation, instance,
 * emitter, basic set-up, then rotation, spin and the instance's matrix. The spawn definition is
 * kept between particles in m_ptrSpawnDef, which Reset and Setup empty and look up again.
 */
#include "engine/particles/QySgOrientatedParticleNode.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyParticleContainerOrientated.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgOrientatedParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"

QySgOrientatedParticleNode::QySgOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgOrientatedParticleNode, QySgBasicParticleNode, "QPPo", 1892, QyParticleManager::Find())

void QySgOrientatedParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

QyDefOrientatedParticleNode* QySgOrientatedParticleNode::GetOrientatedDef() {
  return dynamic_cast<QyDefOrientatedParticleNode*>(GetBasicDef());
}

QyDefNode* QySgOrientatedParticleNode::GetSpawnDef() const {
  return static_cast<QyDefNode*>(m_ptrSpawnDef.Get());
}

void QySgOrientatedParticleNode::ResolveSpawnDef() {
  // A kept definition ends the lookup here, so callers that want a fresh one must release it
  // first. A failed lookup leaves the pointer empty, and the next particle tries again.
  if (m_ptrSpawnDef) return;
  const QyDefOrientatedParticleNode* d = GetOrientatedDef();
  if (!d || d->m_strSpawnDefUid.IsEmpty()) return;
  QyDefNode* found = nullptr;
  if (QyApp::FindDefNodeByName(d->m_strSpawnDefUid.GetText(), &found)) m_ptrSpawnDef.Reset(found);
}

int QySgOrientatedParticleNode::Reset() {
  m_ptrSpawnDef.Release();
  ResolveSpawnDef();
  return QySgBasicParticleNode::Reset();
}

int QySgOrientatedParticleNode::Setup() {
  m_ptrSpawnDef.Release();
  ResolveSpawnDef();
  return 1;
}

void QySgOrientatedParticleNode::InitParticle(QySgParticleEmitterNode* emitter) {
  auto* record = static_cast<QySgOrientatedParticle*>(
      TakeRecord(emitter, QyParticleContainerOrientated::GetOrientatedIndex()));
  if (!record) return;
  // A reused record starts as a fresh one, not from its last particle's turn.
  record->m_qOrientation = QyQuaternion::Identity;
  ResolveSpawnDef();
  if (QyDefNode* spawnDef = GetSpawnDef()) {
    QyNodePtr made;
    spawnDef->CreateInstance(made, 0, nullptr, nullptr);
    // The detach is given only the record, so it has to run while m_ptrSpawned still names the old
    // instance.
    QyDetachSpawnedNode(*record);
    record->m_ptrSpawned = made;
    if (auto* render = dynamic_cast<QySgRenderNode*>(made.Get())) render->GetRenderParams().m_iId = 3;
  }
  // InitOrientatedParticle comes last because it reads the orientation and position set up to
  // then.
  emitter->InitParticle(record);
  InitBasicParticle(record);
  InitOrientatedParticle(record);
}

void QySgOrientatedParticleNode::InitOrientatedParticle(QySgOrientatedParticle* record) {
  const QyDefOrientatedParticleNode* d = GetOrientatedDef();
  if (!record || !d) return;
  constexpr float kDegrees = 0.017453292f;
  // Separate statements fix the order of the draws, which C++ leaves open among function
  // arguments.
  const float r1 = QyParticleRandom();
  const float r2 = QyParticleRandom();
  const float r3 = QyParticleRandom();
  const QyVector4& lo = d->m_startOriAxisAngMin;
  const QyVector4& hi = d->m_startOriAxisAngMax;
  // The angle shares r1 with the x component, so both move through their ranges together; angles
  // from 0 to 90 with r1 = 0.5 give 45 degrees, about 0.785 radians.
  QyQuaternion start = QyQuaternion::FromAxisAngle(
      QyVector3(lo.x + r1 * (hi.x - lo.x), lo.y + r2 * (hi.y - lo.y), lo.z + r3 * (hi.z - lo.z)),
      (lo.w + r1 * (hi.w - lo.w)) * kDegrees);
  start.Multiply(record->m_qOrientation);
  record->m_qOrientation = start;
  const QyVector4& vlo = d->m_vAngVelMin;
  const QyVector4& vhi = d->m_vAngVelMax;
  record->m_qAngularVelocity = QyQuaternion::FromAxisAngle(
      QyVector3(vlo.x + r2 * (vhi.x - vlo.x), vlo.y + r3 * (vhi.y - vlo.y), vlo.z + r1 * (vhi.z - vlo.z)),
      (vlo.w + r3 * (vhi.w - vlo.w)) * kDegrees);
  if (auto* spawned = static_cast<QySgNode*>(record->m_ptrSpawned.Get())) {
    if (QyMatrix44* local = spawned->GetLocalMatrixForWrite()) {
      *local = record->m_qOrientation.ToMatrix44();
      // The matrix assignment above replaced row 3 too, so the position is written after it.
      local->m[3][0] = record->m_vPosition.x;
      local->m[3][1] = record->m_vPosition.y;
      local->m[3][2] = record->m_vPosition.z;
    }
  }
}

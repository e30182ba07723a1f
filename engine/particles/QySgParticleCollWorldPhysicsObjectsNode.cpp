#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"

QySgParticleCollWorldPhysicsObjectsNode::QySgParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollWorldPhysicsObjectsNode, QySgParticleCollBase, "QPCw", 536,
                QyParticleManager::Find())

void QySgParticleCollWorldPhysicsObjectsNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                                 QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QySgParticleCollWorldPhysicsObjectsNode::DebugRender() {
  if (GetBaseFlags() & QY_BASEFLAG_ENABLED) DrawMarker();
}

int QySgParticleCollWorldPhysicsObjectsNode::TestParticle(const QySgBasicParticle& particle,
                                                          QyParticleCollHit& hit) {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!physics) return 0;
  const float dt = QyParticleAffectorStep(GetOwnerSystem());
  const float length = QyVector3::Length(QyVector3::Scale(dt, particle.m_vVelocity));
  // A particle at rest has no direction to cast: the query's direction must
  // be a unit vector, and the shape kinds never collide at rest either.
  if (!(QyVector3::Length(particle.m_vVelocity) > 1e-7f)) return 0;
  QyVector3 u = particle.m_vVelocity;
  u.Normalise();
  // The query keeps the hit, node reference included, and releases it when
  // it goes out of scope, whichever way this returns.
  QyCollQuery query;
  query.m_uiFlags = 0;
  query.m_uiMaxHits = 1;
  if (!physics->RayQuery(particle.m_vPosition, u, length, &query, BODY_MASK, 0) || query.m_uiHitCount == 0)
    return 0;
  const QyCollHit& found = query.m_pHits[0];
  const float d = found.m_fDistance;
  hit.m_bRespond = found.m_pTriangle != nullptr;
  if (!hit.m_bRespond) return 1;
  hit.m_vNormal = found.m_pTriangle->m_vNormal;
  hit.m_bHasNormal = true;
  hit.m_vPoint = particle.m_vPosition + QyVector3::Scale(d, u);
  hit.m_vDirection = u;
  hit.m_fDistance = d * length;
  return 1;
}

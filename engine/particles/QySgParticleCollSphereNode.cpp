/*
 * Gives a spherical particle collision its radius and draws it. Update lets the shape follow the
 * node and then stores multiplier times defined radius, or 0 without a matching definition.
 * DebugRender repeats that product from the definition, so it needs no shape.
 */
#include "engine/particles/QySgParticleCollSphereNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapeSphere.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollSphereNode::QySgParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollSphereNode, QySgParticleCollBase, "QPCs", 540, QyParticleManager::Find())

void QySgParticleCollSphereNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("RadiusMultiplier", 0x6, &m_fRadiusMultiplier);
}

void QySgParticleCollSphereNode::Update() {
  FollowMatrix();
  const auto* d = dynamic_cast<const QyDefParticleCollSphereNode*>(GetCollDef());
  if (auto* shape = static_cast<QyShapeSphere*>(GetShape()))
    shape->m_fRadius = m_fRadiusMultiplier * (d ? d->m_fRadius : 0.0f);
}

void QySgParticleCollSphereNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const auto* d = dynamic_cast<const QyDefParticleCollSphereNode*>(GetCollDef());
  if (QyDebugManager* debug = QyDebugManager::Find(); debug && d) {
    // The centre is already in world space, so no world matrix is set, and scale in the node's
    // matrix doesn't alter the drawn radius.
    debug->DrawWireSphereAxisColours(QyTranslationOf(GetWorldMatrix()), m_fRadiusMultiplier * d->m_fRadius,
                                     16);
  }
  DrawMarker();
}

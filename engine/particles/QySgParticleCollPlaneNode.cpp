/*
 * Moves a particle collision plane with its node and draws a quad in its place, with no size to
 * register or update.
 */
#include "engine/particles/QySgParticleCollPlaneNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapePlane.h"

QySgParticleCollPlaneNode::QySgParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneNode, QySgParticleCollBase, "QPCp", 536, QyParticleManager::Find())

void QySgParticleCollPlaneNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QySgParticleCollPlaneNode::Update() {
  FollowMatrix();
}

void QySgParticleCollPlaneNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !GetShape()) return;
  // The plane has no edges, so the 1 by 1 outline shows where it lies, not where collisions end.
  DrawQuadOutline(1.0f, 1.0f);
  DrawMarker();
}

/*
 * Copies the node's own two sizes into a flat, bounded collision shape and outlines it. No size
 * comes from the definition here. The outline uses the node's members, not the shape, so an edited
 * size shows at once but reaches the shape only at the next Update.
 */
#include "engine/particles/QySgParticleCollPlaneQuadNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapePlaneQuad.h"

QySgParticleCollPlaneQuadNode::QySgParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneQuadNode, QySgParticleCollBase, "QPCq", 544, QyParticleManager::Find())

void QySgParticleCollPlaneQuadNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("WidthX", 0x6, &m_fWidthX);
  attributes->AddValue("HeightY", 0x6, &m_fHeightY);
}

void QySgParticleCollPlaneQuadNode::Update() {
  FollowMatrix();
  if (auto* shape = static_cast<QyShapePlaneQuad*>(GetShape())) {
    // Both attributes are half sizes despite their names: a WidthX of 1 spans x from -1 to 1.
    shape->m_fHalfWidth = m_fWidthX;
    shape->m_fHalfHeight = m_fHeightY;
  }
}

void QySgParticleCollPlaneQuadNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  DrawQuadOutline(m_fWidthX, m_fHeightY);
  DrawMarker();
}

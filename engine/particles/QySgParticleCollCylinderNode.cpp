/*
 * Sizes and draws the cylinder that particles collide with. Update moves the shape with the node,
 * then works out radius and half height afresh from the multipliers and the definition, so a
 * change to either takes effect at the next unpaused or paused call alike. DebugRender reads the
 * sizes back from the shape, so it shows what the last Update stored.
 */
#include "engine/particles/QySgParticleCollCylinderNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollCylinderNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapeCylinder.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollCylinderNode::QySgParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollCylinderNode, QySgParticleCollBase, "QPCc", 544, QyParticleManager::Find())

void QySgParticleCollCylinderNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  // The icons are set before this test, so a call without a list still sets them.
  if (!attributes) return;
  attributes->AddValue("RadiusMultiplier", 0x6, &m_fRadiusMultiplier);
  attributes->AddValue("HeightMultiplier", 0x6, &m_fHeightMultiplier);
}

void QySgParticleCollCylinderNode::Update() {
  FollowMatrix();
  const auto* d = dynamic_cast<const QyDefParticleCollCylinderNode*>(GetCollDef());
  if (auto* shape = static_cast<QyShapeCylinder*>(GetShape())) {
    // A definition of another type leaves d null and the radius becomes 0. Multiplier 2 with a
    // defined radius of 1.5 gives 3.
    shape->m_fRadius = m_fRadiusMultiplier * (d ? d->m_fRadius : 0.0f);
    // The defined height counts as a half height: 2 with multiplier 1 spans z from -2 to 2.
    shape->m_fHalfHeight = m_fHeightMultiplier * (d ? d->m_fHeight : 0.0f);
  }
}

void QySgParticleCollCylinderNode::DebugRender() {
  const auto* shape = static_cast<const QyShapeCylinder*>(GetShape());
  QyDebugManager* debug = QyDebugManager::Find();
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !shape) return;
  if (debug) {
    const float r = shape->m_fRadius;
    const float h = shape->m_fHalfHeight;
    const QyRGBA colour(QY_PARTICLE_COLLISION_COLOUR);
    // The points below are in the node's space, so this matrix must stay set until the last circle
    // is drawn.
    debug->SetWorldMatrix(GetWorldMatrix());
    debug->DrawLine(QyVector3(r, 0.0f, -h), QyVector3(r, 0.0f, h), colour);
    debug->DrawLine(QyVector3(-r, 0.0f, -h), QyVector3(-r, 0.0f, h), colour);
    debug->DrawLine(QyVector3(0.0f, r, -h), QyVector3(0.0f, r, h), colour);
    debug->DrawLine(QyVector3(0.0f, -r, -h), QyVector3(0.0f, -r, h), colour);
    debug->DrawCircleZ(QY_PARTICLE_COLLISION_COLOUR, QyVector3(0.0f, 0.0f, h), r, 16);
    debug->DrawCircleZ(QY_PARTICLE_COLLISION_COLOUR, QyVector3(0.0f, 0.0f, -h), r, 16);
    debug->ResetWorldMatrix();
  }
  DrawMarker();
}

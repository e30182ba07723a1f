/*
 * Gives a disk-shaped particle collision its radius and draws it. Update lets the shape follow the
 * node's matrix and then stores the multiplied radius in it. DebugRender works out the same
 * product from the definition and never reads the shape, so the circle can be drawn even when
 * there is no shape.
 */
#include "engine/particles/QySgParticleCollDiskNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollDiskNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapeDisk.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollDiskNode::QySgParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollDiskNode, QySgParticleCollBase, "QPCk", 540, QyParticleManager::Find())

void QySgParticleCollDiskNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("RadiusMultiplier", 0x6, &m_fRadiusMultiplier);
}

void QySgParticleCollDiskNode::Update() {
  FollowMatrix();
  const auto* d = dynamic_cast<const QyDefParticleCollDiskNode*>(GetCollDef());
  // Without a matching definition the radius falls to 0 instead of keeping its last value.
  if (auto* shape = static_cast<QyShapeDisk*>(GetShape()))
    shape->m_fRadius = m_fRadiusMultiplier * (d ? d->m_fRadius : 0.0f);
}

void QySgParticleCollDiskNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const auto* d = dynamic_cast<const QyDefParticleCollDiskNode*>(GetCollDef());
  // If the debug manager or the definition is absent, the circle is left out but the marker is
  // still drawn.
  if (QyDebugManager* debug = QyDebugManager::Find(); debug && d) {
    debug->SetWorldMatrix(GetWorldMatrix());
    debug->DrawCircleZ(QY_PARTICLE_COLLISION_COLOUR, QyVector3(), m_fRadiusMultiplier * d->m_fRadius, 16);
    debug->ResetWorldMatrix();
  }
  DrawMarker();
}

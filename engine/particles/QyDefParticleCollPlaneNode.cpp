/*
 * Defines a plane collision that adds no attributes or stored fields of its own, so loading is
 * inherited from the collision base and this code supplies only identity, icons and the instance.
 */
#include "engine/particles/QyDefParticleCollPlaneNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollPlaneNode.h"
#include "engine/particles/QyShapePlane.h"

QyDefParticleCollPlaneNode::QyDefParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The 292 matches STORED_COLL_SIZE, the size the inherited loader requires, since nothing is
// stored after the collision part.
QY_DEFINE_CLASS(QyDefParticleCollPlaneNode, QyDefParticleCollBase, "QPCP", 292, QyParticleManager::Find())

void QyDefParticleCollPlaneNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QyDefParticleCollPlaneNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                QySgNode* parent) {
  QyNodePtr made(new QySgParticleCollPlaneNode);
  InitCollInstance(static_cast<QySgParticleCollPlaneNode*>(made.Get()), uid, name, parent,
                   std::make_unique<QyShapePlane>());
  out = made;
}

/*
 * Defines a collision with the world's physics bodies, which has no geometry of its own: it reuses
 * the base's settings and loading, and adds only an identity, icons and a node without a shape.
 */
#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QyShapeBase.h"

QyDefParticleCollWorldPhysicsObjectsNode::QyDefParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollWorldPhysicsObjectsNode, QyDefParticleCollBase, "QPCW", 292,
                QyParticleManager::Find())

void QyDefParticleCollWorldPhysicsObjectsNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                                  QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QyDefParticleCollWorldPhysicsObjectsNode::CreateInstance(QyNodePtr& out, std::uint32_t uid,
                                                              const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgParticleCollWorldPhysicsObjectsNode);
  // The null shape is deliberate for this kind, yet the call is still needed, because it also sets
  // the node up under its parent and enters it in a collision list.
  InitCollInstance(static_cast<QySgParticleCollWorldPhysicsObjectsNode*>(made.Get()), uid, name, parent,
                   nullptr);
  out = made;
}

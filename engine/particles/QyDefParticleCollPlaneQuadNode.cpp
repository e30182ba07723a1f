/*
 * Defines a plane quad collision that differs from its base only in identity, icons and the node
 * and shape it creates; the response settings and their loading stay with the collision base.
 */
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleCollPlaneQuadNode.h"
#include "engine/particles/QyShapePlaneQuad.h"

QyDefParticleCollPlaneQuadNode::QyDefParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollPlaneQuadNode, QyDefParticleCollBase, "QPCQ", 292, QyParticleManager::Find())

void QyDefParticleCollPlaneQuadNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                        QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QyDefParticleCollPlaneQuadNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                    QySgNode* parent) {
  // The handle holds the new node before setup begins, and out is assigned last, so the caller's
  // handle changes only once InitCollInstance has returned.
  QyNodePtr made(new QySgParticleCollPlaneQuadNode);
  InitCollInstance(static_cast<QySgParticleCollPlaneQuadNode*>(made.Get()), uid, name, parent,
                   std::make_unique<QyShapePlaneQuad>());
  out = made;
}

/*
 * Registers the lit particle definition and builds its nodes, while the basic definition supplies
 * the fields and the loader.
 */
#include "engine/particles/QyDefLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgLitParticleNode.h"

QyDefLitParticleNode::QyDefLitParticleNode() {
  // Replaces the identity set by the basic constructor, which runs before this body.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLitParticleNode, QyDefBasicParticleNode, "QPPL", 612, QyParticleManager::Find())

void QyDefLitParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDefLitParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                          QySgNode* parent) {
  QyNodePtr made(new QySgLitParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  // Assigned last, so the caller receives a node that has been through set-up.
  out = made;
}

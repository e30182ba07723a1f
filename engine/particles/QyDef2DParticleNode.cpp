/*
 * Registers the 2D particle definition class and builds its scene nodes, adding no stored fields
 * or attributes to the basic definition it derives from.
 */
#include "engine/particles/QyDef2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySg2DParticleNode.h"

QyDef2DParticleNode::QyDef2DParticleNode() {
  // Runs after the base constructors, which set their own identities, so the most derived identity
  // is set last.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDef2DParticleNode, QyDefBasicParticleNode, "QPPW", 612, QyParticleManager::Find())

void QyDef2DParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDef2DParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                         QySgNode* parent) {
  // Held locally during set-up, so `out` changes only after the node is initialised.
  QyNodePtr made(new QySg2DParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

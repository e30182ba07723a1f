/*
 * Gives refraction particles their own class identity and instance type while adding no stored
 * fields or attributes. Loading is not overridden, so the basic definition reads the whole
 * 612-byte block.
 */
#include "engine/particles/QyDefRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgRefractionParticleNode.h"

QyDefRefractionParticleNode::QyDefRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRefractionParticleNode, QyDefBasicParticleNode, "QPPR", 612, QyParticleManager::Find())

void QyDefRefractionParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                     QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDefRefractionParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  // The handle holds the node from its creation, and the caller's handle is assigned only once the
  // node is initialised.
  QyNodePtr made(new QySgRefractionParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

/*
 * Registers the single-material particle definition and builds its nodes. Loading and attributes
 * come from the basic definition, so the node class made here is what sets this kind apart.
 */
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicSingleMatParticleNode.h"

QyDefBasicSingleMatParticleNode::QyDefBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The size matches `STORED_BASIC_SIZE` (612) because no stored field is added; a new one would
// need a larger size and its own loader.
QY_DEFINE_CLASS(QyDefBasicSingleMatParticleNode, QyDefBasicParticleNode, "QPPM", 612,
                QyParticleManager::Find())

void QyDefBasicSingleMatParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                         QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDefBasicSingleMatParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                     QySgNode* parent) {
  QyNodePtr made(new QySgBasicSingleMatParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

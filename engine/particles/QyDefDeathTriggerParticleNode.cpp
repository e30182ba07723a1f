/*
 * Registers the death-trigger particle definition and builds its nodes, with the stored fields and
 * their loading inherited unchanged from the basic definition.
 */
#include "engine/particles/QyDefDeathTriggerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"

QyDefDeathTriggerParticleNode::QyDefDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The 612 here must agree with the inherited loader, which refuses blocks shorter than that.
QY_DEFINE_CLASS(QyDefDeathTriggerParticleNode, QyDefBasicParticleNode, "QPPG", 612, QyParticleManager::Find())

void QyDefDeathTriggerParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                       QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDefDeathTriggerParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                   QySgNode* parent) {
  QyNodePtr made(new QySgDeathTriggerParticleNode);
  // The shared set-up takes a plain `QySgNode`, so nothing specific to the trigger node is
  // configured here.
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

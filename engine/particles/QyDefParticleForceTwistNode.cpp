/*
 * Creates twist force nodes from the common force definition, whose loading and 320-byte stored
 * form it takes over unchanged.
 */
#include "engine/particles/QyDefParticleForceTwistNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceTwistNode.h"

QyDefParticleForceTwistNode::QyDefParticleForceTwistNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceTwistNode, QyDefParticleForceBase, "QPFT", 320, QyParticleManager::Find())

void QyDefParticleForceTwistNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                     QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleForceTwistNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  QyNodePtr made(new QySgParticleForceTwistNode);
  // Sets the node up and enters it in the local forces of the nearest particle system above it, or
  // else in the global ones, before the caller receives it through `out`.
  InitForceInstance(static_cast<QySgParticleForceTwistNode*>(made.Get()), uid, name, parent);
  out = made;
}

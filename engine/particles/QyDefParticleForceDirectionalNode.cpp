/*
 * Creates directional force nodes from the common force definition, adding no stored fields or
 * attributes of its own. Loading is the inherited LoadStoredFields, which is why the class is
 * declared with the same 320 bytes as its base.
 */
#include "engine/particles/QyDefParticleForceDirectionalNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceDirectionalNode.h"

QyDefParticleForceDirectionalNode::QyDefParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceDirectionalNode, QyDefParticleForceBase, "QPFL", 320,
                QyParticleManager::Find())

void QyDefParticleForceDirectionalNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                           QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleForceDirectionalNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                       QySgNode* parent) {
  QyNodePtr made(new QySgParticleForceDirectionalNode);
  // `global` is left at its default of true, so a force outside a particle system goes to the
  // manager's global forces if a manager exists.
  InitForceInstance(static_cast<QySgParticleForceDirectionalNode*>(made.Get()), uid, name, parent);
  out = made;
}

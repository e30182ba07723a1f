/*
 * Creates point force nodes from the common force definition, with a name check that can keep a
 * new force out of the manager's global list.
 */
#include "engine/particles/QyDefParticleForcePointNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForcePointNode.h"

QyDefParticleForcePointNode::QyDefParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForcePointNode, QyDefParticleForceBase, "QPFP", 320, QyParticleManager::Find())

void QyDefParticleForcePointNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                     QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleForcePointNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                 QySgNode* parent) {
  // A global point force whose name a runtime node has already stays out of
  // the global list until the next ResetAll.
  bool named = false;
  if (name) {
    QyParticleManager* manager = QyParticleManager::Find();
    // Looked up before the new node is made and given its name, so the search cannot find that
    // node itself. A null name or an absent manager leaves `named` false. Inside a particle system
    // the result has no effect, as the force joins the local list either way.
    named = manager && manager->FindSgByName(name);
  }
  QyNodePtr made(new QySgParticleForcePointNode);
  InitForceInstance(static_cast<QySgParticleForcePointNode*>(made.Get()), uid, name, parent, !named);
  out = made;
}

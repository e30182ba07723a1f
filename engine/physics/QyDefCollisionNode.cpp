#include "engine/physics/QyDefCollisionNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyDefCollisionNode::QyDefCollisionNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCollisionNode, QyDefNode, "QCDN", 192, QyPhysicsManager::Find())

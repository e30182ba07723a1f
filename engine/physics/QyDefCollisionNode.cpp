#include "engine/physics/QyDefCollisionNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyDefCollisionNode::QyDefCollisionNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefCollisionNode* QyDefCollisionNode::CreateNew() {
  return new QyDefCollisionNode;
}

QyClassDesc* QyDefCollisionNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCollisionNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefCollisionNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'D', 'N')}, QyPhysicsManager::Find(), 192, 184,
                              new QyDefCollisionNode);
}

#include "engine/physics/QySgRigidBodyNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QySgRigidBodyNode::QySgRigidBodyNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRigidBodyNode* QySgRigidBodyNode::CreateNew() {
  return new QySgRigidBodyNode;
}

QyClassDesc* QySgRigidBodyNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRigidBodyNode::RegisterClass() {
  StaticClassDesc()->Register("QySgRigidBodyNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'B', 'I')}, QyPhysicsManager::Find(), 988, 516,
                              new QySgRigidBodyNode);
}

#include "engine/physics/QySgRigidBodyNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QySgRigidBodyNode::QySgRigidBodyNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRigidBodyNode, QySgTransformNode, "QRBI", 988, QyPhysicsManager::Find())

#include "engine/physics/QyPhysicsManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyDefCollisionHeader.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QySgRigidBodyNode.h"

QyPhysicsManager* QyPhysicsManager::ms_pInstance = nullptr;

QyPhysicsManager::QyPhysicsManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyPhysicsManager::~QyPhysicsManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPhysicsManager::Init() {
  SetName("QyPhysicsManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefCollisionNode::StaticClassDesc());
  classes.Add(QyDefCollisionHeader::StaticClassDesc());
  classes.Add(QySgRigidBodyNode::StaticClassDesc());
  classes.Add(QyCollObject_Mesh::StaticClassDesc());
  return 1;
}

QyNodePtr QyPhysicsManager::CreateSphereBody(float radius) {
  auto* body = new QySgRigidBodyNode;
  QyNodePtr hold(body);
  body->SetRadius(radius);
  AppendSgNode(body);
  return hold;
}

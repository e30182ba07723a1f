/*
 * Turns a navigation mesh definition into a rigid body that physics queries can hit.
 * CreateInstance sets the body up with the mesh as its shape, adds it to the physics manager and
 * then runs the common instancing. The definition's collision group is not passed to the body
 * here.
 */
#include "engine/scene/QyDefNavMeshNode.h"

#include "engine/common/QyVector3.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyResNode.h"
#include "engine/physics/QyCollObject_Base.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyNavMeshManager.h"

QyDefNavMeshNode::QyDefNavMeshNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefNavMeshNode, QyDefCollisionNode, "QNDN", 192, QyNavMeshManager::Find())

void QyDefNavMeshNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(made.Get());
  const QyVector3 zero(0.0f, 0.0f, 0.0f);
  // The cast gives null when the resource is missing or is no collision shape, and the body is
  // then set up without one.
  body->Setup(zero, zero, dynamic_cast<QyCollObject_Base*>(GetResource()), 0.0f, 0.5f, 0.5f);
  // Without a physics manager the body is still instanced and returned, but is not added to any
  // manager here.
  if (QyPhysicsManager* physics = QyPhysicsManager::Find()) physics->AddRigidBody(body);
  InitInstance(body, uid, name, parent);
  out = made;
}

#include "engine/physics/QyDefCollisionNode.h"

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyCollObject_Base.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

QyDefCollisionNode::QyDefCollisionNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCollisionNode, QyDefNode, "QCDN", 192, QyPhysicsManager::Find())

void QyDefCollisionNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                        QySgNode* parent) {
  QyNodePtr made(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(made.Get());
  // The body stands for a placed node; under anything else (or nothing) it
  // gets no pose and no node, and nothing is written into the parent.
  auto* placed = dynamic_cast<QySgTransformNode*>(parent);
  if (!placed) {
    QyDebugLine(
        "QyDefCollisionNode::CreateInstance: no transform node to stand for; the body stays unplaced\n");
    parent = nullptr;
  }
  if (placed) placed->SetCollisionBody(body);
  body->SetBodyFlags(m_uiCollisionGroup);
  QyVector3 position, angles;
  if (placed) {
    if (const QyMatrix44* local = placed->GetLocalMatrixForWrite()) {
      position = QyVector3(local->m[3][0], local->m[3][1], local->m[3][2]);
      angles = local->GetRotation();
    }
  }
  // No definition gives a mass: the body keeps 0, which nothing reads.
  body->Setup(position, angles, dynamic_cast<QyCollObject_Base*>(GetResource()), 0.0f, 0.5f, 0.5f);
  if (QyPhysicsManager* physics = QyPhysicsManager::Find()) physics->AddRigidBody(body);
  if (placed) body->SetAttachedNode(placed);
  InitInstance(body, uid, name, parent);
  out = made;
}

void QyDefCollisionNode::DebugRender() {
  if (QyResNode* resource = GetResource()) resource->DebugRender();
}

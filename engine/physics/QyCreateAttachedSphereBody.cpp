/*
 * Builds a sphere body through the physics manager, hangs it under a parent node and sets what it
 * follows. The body is put in a handle first, then reset, linked and given its follow targets, and
 * the offset comes last.
 */
#include "engine/physics/QyCreateAttachedSphereBody.h"

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

QyNodePtr QyCreateAttachedSphereBody(QySgNode* parent, float radius, std::uint32_t userValue,
                                     const QyMatrix44* offset, std::int32_t bone) {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!physics || !parent) return QyNodePtr();
  // The physics manager lists the body without a reference: the returned
  // handle and the parent's child link keep it.
  QySgRigidBodyNode* body = physics->CreateSphereBody(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, radius);
  // Taken before anything else touches the body, so a reference exists from here on.
  QyNodePtr made(body);
  body->ResetMotion();
  if (QyMatrix44* local = body->GetLocalMatrixForWrite()) local->SetIdentity();
  body->SetUserValue(userValue);
  parent->AddChildFirst(body);
  body->SetFollowNode(body);
  if (bone >= 0) {
    QySgTransformNode* transform = parent->GetTransformNode();
    if (QyNodeBase* animator = transform ? transform->GetAnimator() : nullptr) {
      body->SetFollowAnimator(animator);
      auto* animatorNode = dynamic_cast<QySgNode*>(animator);
      QyAnimatorChannels* channels = animatorNode ? animatorNode->GetAnimatorChannels() : nullptr;
      // `bone` is known not to be negative here, so the cast keeps its value. With a count of 3,
      // bones 0 to 2 pass; bone 3 leaves the animator held but no bone followed.
      if (channels && static_cast<std::uint32_t>(bone) < channels->GetTransformCount())
        body->SetFollowBone(bone);
    }
  }
  if (offset) body->SetOffsetMatrix(*offset);
  return made;
}

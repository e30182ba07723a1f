#include "engine/physics/QyCreateAttachedSphereBody.h"

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

QyNodePtr QyCreateAttachedSphereBody(QySgNode* parent, float radius, std::uint32_t userValue,
                                     const QyMatrix44* offset, std::int32_t bone) {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!physics || !parent) return QyNodePtr();
  QyNodePtr made = physics->CreateSphereBody(radius);
  auto* body = static_cast<QySgRigidBodyNode*>(made.Get());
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
      if (channels && static_cast<std::uint32_t>(bone) < channels->GetTransformCount())
        body->SetFollowBone(bone);
    }
  }
  if (offset) body->SetOffsetMatrix(*offset);
  return made;
}

#include "engine/scene/QySgEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"
#include "engine/scene/QySgAnimatorNode.h"

QySgEntityNode::QySgEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgEntityNode::~QySgEntityNode() = default;

QY_DEFINE_CLASS(QySgEntityNode, QySgRenderNode, "QSEN", 1868, QyEntityManager::Find())

QySgAnimatorNode* QySgEntityNode::GetAnimatorNode() const {
  return dynamic_cast<QySgAnimatorNode*>(GetAnimator());
}

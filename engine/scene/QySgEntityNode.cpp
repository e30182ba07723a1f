#include "engine/scene/QySgEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"
#include "engine/scene/QySgAnimatorNode.h"

QySgEntityNode::QySgEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgEntityNode::~QySgEntityNode() = default;

QySgEntityNode* QySgEntityNode::CreateNew() {
  return new QySgEntityNode;
}

QyClassDesc* QySgEntityNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgEntityNode::RegisterClass() {
  StaticClassDesc()->Register("QySgEntityNode", QySgRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'E', 'N')}, QyEntityManager::Find(), 1868, 1868,
                              new QySgEntityNode);
}

QySgAnimatorNode* QySgEntityNode::GetAnimatorNode() const {
  return dynamic_cast<QySgAnimatorNode*>(GetAnimator());
}

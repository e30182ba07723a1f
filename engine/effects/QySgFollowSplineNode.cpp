#include "engine/effects/QySgFollowSplineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgFollowSplineNode::QySgFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgFollowSplineNode* QySgFollowSplineNode::CreateNew() {
  return new QySgFollowSplineNode;
}

QyClassDesc* QySgFollowSplineNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgFollowSplineNode::RegisterClass() {
  StaticClassDesc()->Register("QySgFollowSplineNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'F', 's')}, QySfxManager::Find(), 976, 516,
                              new QySgFollowSplineNode);
}

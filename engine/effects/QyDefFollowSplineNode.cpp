#include "engine/effects/QyDefFollowSplineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFollowSplineNode::QyDefFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefFollowSplineNode* QyDefFollowSplineNode::CreateNew() {
  return new QyDefFollowSplineNode;
}

QyClassDesc* QyDefFollowSplineNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefFollowSplineNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefFollowSplineNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'F', 'S')}, QySfxManager::Find(), 364, 268,
                              new QyDefFollowSplineNode);
}

#include "engine/scene/QySgAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QySgAnimStreamNode::QySgAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAnimStreamNode* QySgAnimStreamNode::CreateNew() {
  return new QySgAnimStreamNode;
}

QyClassDesc* QySgAnimStreamNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgAnimStreamNode::RegisterClass() {
  StaticClassDesc()->Register("QySgAnimStreamNode", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'A', 'S', 'N')}, QyAnimationManager::Find(), 256, 204,
                              new QySgAnimStreamNode);
}

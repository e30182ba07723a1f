#include "engine/scene/QyResAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyResAnimStreamNode::QyResAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResAnimStreamNode* QyResAnimStreamNode::CreateNew() {
  return new QyResAnimStreamNode;
}

QyClassDesc* QyResAnimStreamNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResAnimStreamNode::RegisterClass() {
  StaticClassDesc()->Register("QyResAnimStreamNode", QyNodeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'A', 'R', 'N')}, QyAnimationManager::Find(), 104, 80,
                              new QyResAnimStreamNode);
}

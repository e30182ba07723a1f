#include "engine/scene/QyDefAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyDefAnimStreamNode::QyDefAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefAnimStreamNode* QyDefAnimStreamNode::CreateNew() {
  return new QyDefAnimStreamNode;
}

QyClassDesc* QyDefAnimStreamNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAnimStreamNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefAnimStreamNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'A', 'D', 'N')}, QyAnimationManager::Find(), 216, 184,
                              new QyDefAnimStreamNode);
}

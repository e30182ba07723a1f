#include "engine/scene/QyDefGridNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QyDefGridNode::QyDefGridNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefGridNode* QyDefGridNode::CreateNew() {
  return new QyDefGridNode;
}

QyClassDesc* QyDefGridNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefGridNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefGridNode", QyDefRuntimeEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'G', 'G', 'D')}, QyGadgetManager::Find(), 368, 368,
                              new QyDefGridNode);
}

#include "engine/scene/QySgGadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QySgGadNode::QySgGadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgGadNode* QySgGadNode::CreateNew() {
  return new QySgGadNode;
}

QyClassDesc* QySgGadNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgGadNode::RegisterClass() {
  StaticClassDesc()->Register("QySgGadNode", QySgEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'G', 'G', 'I')}, QyGadgetManager::Find(), 1868, 1868,
                              new QySgGadNode);
}

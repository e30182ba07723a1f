#include "engine/scene/QySgControllerNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QySgControllerNode::QySgControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgControllerNode* QySgControllerNode::CreateNew() {
  return new QySgControllerNode;
}

QyClassDesc* QySgControllerNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgControllerNode::RegisterClass() {
  StaticClassDesc()->Register("QySgControllerNode", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'G', 'C', 'I')}, QyGadgetManager::Find(), 204, 204,
                              new QySgControllerNode);
}

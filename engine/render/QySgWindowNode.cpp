#include "engine/render/QySgWindowNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyWindowManager.h"

QySgWindowNode::QySgWindowNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgWindowNode* QySgWindowNode::CreateNew() {
  return new QySgWindowNode;
}

QyClassDesc* QySgWindowNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgWindowNode::RegisterClass() {
  StaticClassDesc()->Register("QySgWindowNode", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'W', 'I', 'N')}, QyWindowManager::Find(), 1644, 204,
                              new QySgWindowNode);
}

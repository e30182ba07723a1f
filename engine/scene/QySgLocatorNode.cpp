#include "engine/scene/QySgLocatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgLocatorNode::QySgLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgLocatorNode* QySgLocatorNode::CreateNew() {
  return new QySgLocatorNode;
}

QyClassDesc* QySgLocatorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgLocatorNode::RegisterClass() {
  StaticClassDesc()->Register("QySgLocatorNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'O', 'I', 'N')}, QyEntityManager::Find(), 516, 516,
                              new QySgLocatorNode);
}

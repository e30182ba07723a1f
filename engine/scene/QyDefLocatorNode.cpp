#include "engine/scene/QyDefLocatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefLocatorNode::QyDefLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefLocatorNode* QyDefLocatorNode::CreateNew() {
  return new QyDefLocatorNode;
}

QyClassDesc* QyDefLocatorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefLocatorNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefLocatorNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'O', 'D', 'N')}, QyEntityManager::Find(), 268, 268,
                              new QyDefLocatorNode);
}

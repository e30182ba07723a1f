#include "engine/scene/QyDefLightNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QyDefLightNode::QyDefLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefLightNode* QyDefLightNode::CreateNew() {
  return new QyDefLightNode;
}

QyClassDesc* QyDefLightNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefLightNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefLightNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'D', 'L', 'N')}, QyLightManager::Find(), 312, 268,
                              new QyDefLightNode);
}

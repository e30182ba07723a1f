#include "engine/scene/QySgLightNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QySgLightNode::QySgLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgLightNode* QySgLightNode::CreateNew() {
  return new QySgLightNode;
}

QyClassDesc* QySgLightNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgLightNode::RegisterClass() {
  StaticClassDesc()->Register("QySgLightNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'L', 'N')}, QyLightManager::Find(), 548, 516,
                              new QySgLightNode);
}

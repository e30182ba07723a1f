#include "engine/render/QyDefShadowProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyShadowManager.h"

QyDefShadowProjectorNode::QyDefShadowProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefShadowProjectorNode* QyDefShadowProjectorNode::CreateNew() {
  return new QyDefShadowProjectorNode;
}

QyClassDesc* QyDefShadowProjectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefShadowProjectorNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefShadowProjectorNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'H', 'D')}, QyShadowManager::Find(), 384, 368,
                              new QyDefShadowProjectorNode);
}

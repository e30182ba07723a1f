#include "engine/render/QyDefProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyProjectorManager.h"

QyDefProjectorNode::QyDefProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefProjectorNode* QyDefProjectorNode::CreateNew() {
  return new QyDefProjectorNode;
}

QyClassDesc* QyDefProjectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefProjectorNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefProjectorNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'D', 'N')}, QyProjectorManager::Find(), 384, 368,
                              new QyDefProjectorNode);
}

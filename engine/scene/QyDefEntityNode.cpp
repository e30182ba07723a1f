#include "engine/scene/QyDefEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefEntityNode::QyDefEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefEntityNode* QyDefEntityNode::CreateNew() {
  return new QyDefEntityNode;
}

QyClassDesc* QyDefEntityNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefEntityNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefEntityNode", QyDefRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'D', 'E')}, QyEntityManager::Find(), 368, 368,
                              new QyDefEntityNode);
}

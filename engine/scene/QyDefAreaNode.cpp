#include "engine/scene/QyDefAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefEntityNode.h"

QyDefAreaNode::QyDefAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefAreaNode* QyDefAreaNode::CreateNew() {
  return new QyDefAreaNode;
}

QyClassDesc* QyDefAreaNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAreaNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefAreaNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'D', 'A', 'N')}, QyAreaManager::Find(), 448, 368,
                              new QyDefAreaNode);
}

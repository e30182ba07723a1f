#include "engine/render/QyDefCubeEnvNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefCubeEnvNode::QyDefCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefCubeEnvNode* QyDefCubeEnvNode::CreateNew() {
  return new QyDefCubeEnvNode;
}

QyClassDesc* QyDefCubeEnvNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCubeEnvNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefCubeEnvNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'V', 'D')}, QyEntityManager::Find(), 448, 368,
                              new QyDefCubeEnvNode);
}

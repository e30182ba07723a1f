#include "engine/render/QyDefReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefReflectorNode::QyDefReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefReflectorNode* QyDefReflectorNode::CreateNew() {
  return new QyDefReflectorNode;
}

QyClassDesc* QyDefReflectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefReflectorNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefReflectorNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'D', 'N')}, QyEntityManager::Find(), 388, 368,
                              new QyDefReflectorNode);
}

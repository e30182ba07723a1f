#include "engine/scene/QyDefControllerNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QyDefControllerNode::QyDefControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefControllerNode* QyDefControllerNode::CreateNew() {
  return new QyDefControllerNode;
}

QyClassDesc* QyDefControllerNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefControllerNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefControllerNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'G', 'C', 'D')}, QyGadgetManager::Find(), 184, 184,
                              new QyDefControllerNode);
}

#include "engine/render/QySgReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgReflectorNode::QySgReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgReflectorNode* QySgReflectorNode::CreateNew() {
  return new QySgReflectorNode;
}

QyClassDesc* QySgReflectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgReflectorNode::RegisterClass() {
  StaticClassDesc()->Register("QySgReflectorNode", QySgEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'I', 'N')}, QyEntityManager::Find(), 1924, 1868,
                              new QySgReflectorNode);
}

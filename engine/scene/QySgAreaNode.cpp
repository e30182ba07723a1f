#include "engine/scene/QySgAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"

QySgAreaNode::QySgAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAreaNode* QySgAreaNode::CreateNew() {
  return new QySgAreaNode;
}

QyClassDesc* QySgAreaNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgAreaNode::RegisterClass() {
  StaticClassDesc()->Register("QySgAreaNode", QySgEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'A', 'N')}, QyAreaManager::Find(), 1896, 1868,
                              new QySgAreaNode);
}

#include "engine/scene/QyDefRuntimeEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRuntimeEntityNode::QyDefRuntimeEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRuntimeEntityNode* QyDefRuntimeEntityNode::CreateNew() {
  return new QyDefRuntimeEntityNode;
}

QyClassDesc* QyDefRuntimeEntityNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRuntimeEntityNode::RegisterClass() {
  StaticClassDesc()->RegisterByNameForManager("QyDefRuntimeEntityNode",
                                              QyDefRuntimeEntityNodeBase::StaticClassDesc(),
                                              QyEntityManager::Find(), 368, 368);
}

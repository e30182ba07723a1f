#include "engine/core/QyDefWorkspaceNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyWorkspaceManager.h"

QyDefWorkspaceNode::QyDefWorkspaceNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefWorkspaceNode* QyDefWorkspaceNode::CreateNew() {
  return new QyDefWorkspaceNode;
}

QyClassDesc* QyDefWorkspaceNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefWorkspaceNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefWorkspaceNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'W', 'D')}, QyWorkspaceManager::Find(), 196, 184,
                              new QyDefWorkspaceNode);
}

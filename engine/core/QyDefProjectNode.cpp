#include "engine/core/QyDefProjectNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyProjectManager.h"

QyDefProjectNode::QyDefProjectNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefProjectNode* QyDefProjectNode::CreateNew() {
  return new QyDefProjectNode;
}

QyClassDesc* QyDefProjectNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefProjectNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefProjectNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'P', 'D')}, QyProjectManager::Find(), 232, 184,
                              new QyDefProjectNode);
}

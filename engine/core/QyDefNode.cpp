#include "engine/core/QyDefNode.h"

#include "engine/core/QyClassDesc.h"

QyDefNode::QyDefNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefNode::~QyDefNode() = default;

QyDefNode* QyDefNode::CreateNew() {
  return new QyDefNode;
}

QyClassDesc* QyDefNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QyDefNode", QyNodeBase::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'B', 'D', 'N')}, 184, 80, new QyDefNode);
}

#include "engine/core/QySgNode.h"

#include "engine/core/QyClassDesc.h"

QySgNode::QySgNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgNode::~QySgNode() = default;

QySgNode* QySgNode::CreateNew() {
  return new QySgNode;
}

QyClassDesc* QySgNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QySgNode", QyNodeBase::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'C', 'S', 'N')}, 204, 80, new QySgNode);
}

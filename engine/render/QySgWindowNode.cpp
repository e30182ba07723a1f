#include "engine/render/QySgWindowNode.h"

#include "engine/core/QyClassDesc.h"

QySgWindowNode::QySgWindowNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgWindowNode* QySgWindowNode::CreateNew() {
  return new QySgWindowNode;
}

QyClassDesc* QySgWindowNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

#include "engine/render/QySgWindowNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyWindowManager.h"

QySgWindowNode::QySgWindowNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgWindowNode, QySgNode, "QWIN", 1644, QyWindowManager::Find())

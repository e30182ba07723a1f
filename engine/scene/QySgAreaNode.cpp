#include "engine/scene/QySgAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"

QySgAreaNode::QySgAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAreaNode, QySgEntityNode, "QSAN", 1896, QyAreaManager::Find())

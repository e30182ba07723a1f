#include "engine/scene/QyDefRuntimeEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRuntimeEntityNode::QyDefRuntimeEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNode, QyDefRuntimeEntityNodeBase, 368, QyEntityManager::Find())

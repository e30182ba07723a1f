#include "engine/scene/QySgLocatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgLocatorNode::QySgLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLocatorNode, QySgTransformNode, "QOIN", 516, QyEntityManager::Find())

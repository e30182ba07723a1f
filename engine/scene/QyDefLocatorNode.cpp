#include "engine/scene/QyDefLocatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefLocatorNode::QyDefLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLocatorNode, QyDefTransformNode, "QODN", 268, QyEntityManager::Find())

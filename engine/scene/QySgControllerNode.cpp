#include "engine/scene/QySgControllerNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QySgControllerNode::QySgControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgControllerNode, QySgNode, "QGCI", 204, QyGadgetManager::Find())

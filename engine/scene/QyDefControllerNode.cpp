#include "engine/scene/QyDefControllerNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QyDefControllerNode::QyDefControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefControllerNode, QyDefNode, "QGCD", 184, QyGadgetManager::Find())

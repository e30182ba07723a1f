#include "engine/scene/QyDefGridNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QyDefGridNode::QyDefGridNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefGridNode, QyDefRuntimeEntityNode, "QGGD", 368, QyGadgetManager::Find())

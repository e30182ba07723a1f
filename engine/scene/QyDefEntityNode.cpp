#include "engine/scene/QyDefEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefEntityNode::QyDefEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefEntityNode, QyDefRenderNode, "QMDE", 368, QyEntityManager::Find())

#include "engine/scene/QyDefAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefEntityNode.h"

QyDefAreaNode::QyDefAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAreaNode, QyDefEntityNode, "QDAN", 448, QyAreaManager::Find())

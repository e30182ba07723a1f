#include "engine/render/QyDefReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefReflectorNode::QyDefReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefReflectorNode, QyDefEntityNode, "QRDN", 388, QyEntityManager::Find())

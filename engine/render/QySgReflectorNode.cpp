#include "engine/render/QySgReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgReflectorNode::QySgReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgReflectorNode, QySgEntityNode, "QRIN", 1924, QyEntityManager::Find())

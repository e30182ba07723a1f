#include "engine/scene/QyResAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyResAnimStreamNode::QyResAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyResAnimStreamNode, QyNodeBase, "QARN", 104, QyAnimationManager::Find())

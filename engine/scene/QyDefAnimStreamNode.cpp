#include "engine/scene/QyDefAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyDefAnimStreamNode::QyDefAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAnimStreamNode, QyDefNode, "QADN", 216, QyAnimationManager::Find())

#include "engine/scene/QySgAnimStreamNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QySgAnimStreamNode::QySgAnimStreamNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAnimStreamNode, QySgNode, "QASN", 256, QyAnimationManager::Find())

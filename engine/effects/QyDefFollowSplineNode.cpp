#include "engine/effects/QyDefFollowSplineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFollowSplineNode::QyDefFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFollowSplineNode, QyDefTransformNode, "QXFS", 364, QySfxManager::Find())

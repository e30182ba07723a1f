#include "engine/effects/QySgFollowSplineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgFollowSplineNode::QySgFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgFollowSplineNode, QySgTransformNode, "QXFs", 976, QySfxManager::Find())

#include "engine/effects/QySgSfxArcCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxArcCylinderNode::QySgSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxArcCylinderNode, QySgRenderNode, "QXSc", 2044, QySfxManager::Find())

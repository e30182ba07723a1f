#include "engine/effects/QyDefSfxArcCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxArcCylinderNode::QyDefSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxArcCylinderNode, QyDefRenderNode, "QXSC", 396, QySfxManager::Find())

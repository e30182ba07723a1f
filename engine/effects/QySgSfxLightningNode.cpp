#include "engine/effects/QySgSfxLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxLightningNode::QySgSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxLightningNode, QySgTransformNode, "QXLs", 708, QySfxManager::Find())

#include "engine/effects/QyDefSfxLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxLightningNode::QyDefSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxLightningNode, QyDefTransformNode, "QXLS", 420, QySfxManager::Find())

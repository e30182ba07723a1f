#include "engine/effects/QyDefSfxBranchedLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxBranchedLightningNode::QyDefSfxBranchedLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxBranchedLightningNode, QyDefSfxLightningNode, "QXLB", 452, QySfxManager::Find())

#include "engine/effects/QySgSfxBranchedLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxBranchedLightningNode::QySgSfxBranchedLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxBranchedLightningNode, QySgSfxLightningNode, "QXLb", 732, QySfxManager::Find())

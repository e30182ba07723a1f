#include "engine/effects/QyDefSfxSplineLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxSplineLightningNode::QyDefSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxSplineLightningNode, QyDefTransformNode, "QXLP", 368, QySfxManager::Find())

#include "engine/effects/QySgSfxSplineLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxSplineLightningNode::QySgSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxSplineLightningNode, QySgTransformNode, "QXLp", 764, QySfxManager::Find())

#include "engine/effects/QyDefSfxBranchedLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxBranchedLightningNode::QyDefSfxBranchedLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxBranchedLightningNode* QyDefSfxBranchedLightningNode::CreateNew() {
  return new QyDefSfxBranchedLightningNode;
}

QyClassDesc* QyDefSfxBranchedLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxBranchedLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxBranchedLightningNode", QyDefSfxLightningNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 'B')}, QySfxManager::Find(), 452, 420,
                              new QyDefSfxBranchedLightningNode);
}

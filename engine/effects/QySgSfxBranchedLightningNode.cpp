#include "engine/effects/QySgSfxBranchedLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxBranchedLightningNode::QySgSfxBranchedLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxBranchedLightningNode* QySgSfxBranchedLightningNode::CreateNew() {
  return new QySgSfxBranchedLightningNode;
}

QyClassDesc* QySgSfxBranchedLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxBranchedLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxBranchedLightningNode", QySgSfxLightningNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 'b')}, QySfxManager::Find(), 732, 708,
                              new QySgSfxBranchedLightningNode);
}

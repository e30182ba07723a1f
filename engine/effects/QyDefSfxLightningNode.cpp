#include "engine/effects/QyDefSfxLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxLightningNode::QyDefSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxLightningNode* QyDefSfxLightningNode::CreateNew() {
  return new QyDefSfxLightningNode;
}

QyClassDesc* QyDefSfxLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxLightningNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 'S')}, QySfxManager::Find(), 420, 268,
                              new QyDefSfxLightningNode);
}

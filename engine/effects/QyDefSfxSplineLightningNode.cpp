#include "engine/effects/QyDefSfxSplineLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxSplineLightningNode::QyDefSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxSplineLightningNode* QyDefSfxSplineLightningNode::CreateNew() {
  return new QyDefSfxSplineLightningNode;
}

QyClassDesc* QyDefSfxSplineLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxSplineLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxSplineLightningNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 'P')}, QySfxManager::Find(), 368, 268,
                              new QyDefSfxSplineLightningNode);
}

#include "engine/effects/QySgSfxSplineLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxSplineLightningNode::QySgSfxSplineLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxSplineLightningNode* QySgSfxSplineLightningNode::CreateNew() {
  return new QySgSfxSplineLightningNode;
}

QyClassDesc* QySgSfxSplineLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxSplineLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxSplineLightningNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 'p')}, QySfxManager::Find(), 764, 516,
                              new QySgSfxSplineLightningNode);
}

#include "engine/effects/QySgSfxLightningNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxLightningNode::QySgSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxLightningNode* QySgSfxLightningNode::CreateNew() {
  return new QySgSfxLightningNode;
}

QyClassDesc* QySgSfxLightningNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxLightningNode::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxLightningNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'L', 's')}, QySfxManager::Find(), 708, 516,
                              new QySgSfxLightningNode);
}

#include "engine/effects/QyDefSfxArcCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxArcCylinderNode::QyDefSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxArcCylinderNode* QyDefSfxArcCylinderNode::CreateNew() {
  return new QyDefSfxArcCylinderNode;
}

QyClassDesc* QyDefSfxArcCylinderNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxArcCylinderNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxArcCylinderNode", QyDefRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'S', 'C')}, QySfxManager::Find(), 396, 368,
                              new QyDefSfxArcCylinderNode);
}

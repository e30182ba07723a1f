#include "engine/effects/QySgSfxArcCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxArcCylinderNode::QySgSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxArcCylinderNode* QySgSfxArcCylinderNode::CreateNew() {
  return new QySgSfxArcCylinderNode;
}

QyClassDesc* QySgSfxArcCylinderNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxArcCylinderNode::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxArcCylinderNode", QySgRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'S', 'c')}, QySfxManager::Find(), 2044, 1868,
                              new QySgSfxArcCylinderNode);
}

#include "engine/scene/QyDefCameraNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QyDefCameraNode::QyDefCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefCameraNode* QyDefCameraNode::CreateNew() {
  return new QyDefCameraNode;
}

QyClassDesc* QyDefCameraNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCameraNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefCameraNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'E', 'N')}, QyCameraManager::Find(), 308, 268,
                              new QyDefCameraNode);
}

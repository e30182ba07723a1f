#include "engine/scene/QyDefCameraNode.h"

#include "engine/core/QyClassDesc.h"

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

#include "engine/scene/QySgCameraNode.h"

#include "engine/core/QyClassDesc.h"

QySgCameraNode::QySgCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgCameraNode* QySgCameraNode::CreateNew() {
  return new QySgCameraNode;
}

QyClassDesc* QySgCameraNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

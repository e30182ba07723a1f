#include "engine/scene/QyDefCameraNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QyDefCameraNode::QyDefCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCameraNode, QyDefTransformNode, "QCEN", 308, QyCameraManager::Find())

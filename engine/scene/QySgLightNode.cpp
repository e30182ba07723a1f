#include "engine/scene/QySgLightNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QySgLightNode::QySgLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLightNode, QySgTransformNode, "QSLN", 548, QyLightManager::Find())

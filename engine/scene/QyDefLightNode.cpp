#include "engine/scene/QyDefLightNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QyDefLightNode::QyDefLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLightNode, QyDefTransformNode, "QDLN", 312, QyLightManager::Find())

#include "engine/render/QyDefShadowProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyShadowManager.h"

QyDefShadowProjectorNode::QyDefShadowProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefShadowProjectorNode, QyDefEntityNode, "QSHD", 384, QyShadowManager::Find())

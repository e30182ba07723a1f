#include "engine/render/QyDefRenderTargetNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRenderTargetNode::QyDefRenderTargetNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRenderTargetNode, QyDefEntityNode, "QTDN", 384, QyEntityManager::Find())

#include "engine/render/QyDefProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyProjectorManager.h"

QyDefProjectorNode::QyDefProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefProjectorNode, QyDefEntityNode, "QPDN", 384, QyProjectorManager::Find())

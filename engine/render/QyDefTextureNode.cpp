#include "engine/render/QyDefTextureNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyDefTextureNode::QyDefTextureNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTextureNode, QyDefNode, "QMDT", 188, QyTextureManager::Find())

#include "engine/render/QyDefMaterialNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyMaterialManager.h"

QyDefMaterialNode::QyDefMaterialNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMaterialNode, QyDefNode, "QMDN", 400, QyMaterialManager::Find())

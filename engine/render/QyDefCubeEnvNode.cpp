#include "engine/render/QyDefCubeEnvNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefCubeEnvNode::QyDefCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCubeEnvNode, QyDefEntityNode, "QCVD", 448, QyEntityManager::Find())

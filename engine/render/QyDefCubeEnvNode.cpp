/*
 * Makes scene instances from a cube environment map definition, running the common instancing
 * first and the transform instancing, with the definition's channel, second.
 */
#include "engine/render/QyDefCubeEnvNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgCubeEnvNode.h"

QyDefCubeEnvNode::QyDefCubeEnvNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCubeEnvNode, QyDefEntityNode, "QCVD", 448, QyEntityManager::Find())

void QyDefCubeEnvNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_CUBE_ENV_ICON, QY_CUBE_ENV_ICON);
}

void QyDefCubeEnvNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgCubeEnvNode);
  auto* node = static_cast<QySgCubeEnvNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  // The local pointer holds the node during setup, so `out` is assigned only after both steps.
  out = made;
}

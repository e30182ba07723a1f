/*
 * Makes reflector instances, adding to the common entity set-up a name for the clip camera and a
 * copy of the definition's fog.
 */
#include "engine/render/QyDefReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgReflectorNode.h"
#include "engine/scene/QySgCameraNode.h"

QyDefReflectorNode::QyDefReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefReflectorNode, QyDefEntityNode, "QRDN", 388, QyEntityManager::Find())

void QyDefReflectorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                        QySgNode* parent) {
  QyNodePtr made(new QySgReflectorNode);
  auto* node = static_cast<QySgReflectorNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  // The name is the definition's, not the `name` argument, so instances of one definition share
  // their clip camera's name.
  if (QySgCameraNode* clip = node->GetClipCamera()) clip->SetName(GetName() ? GetName() : "NoName");
  GetFog().CopyInto(node->GetRenderParams());
  out = made;
}

/*
 * Makes render target instances from their definition, with the common set-up first and the
 * transform second.
 */
#include "engine/render/QyDefRenderTargetNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgRenderTargetNode.h"

QyDefRenderTargetNode::QyDefRenderTargetNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRenderTargetNode, QyDefEntityNode, "QTDN", 384, QyEntityManager::Find())

void QyDefRenderTargetNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                           QySgNode* parent) {
  // The node is owned by `made` during set-up and handed to `out` last, so the caller's pointer
  // does not change before the instance is complete.
  QyNodePtr made(new QySgRenderTargetNode);
  auto* node = static_cast<QySgRenderTargetNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}

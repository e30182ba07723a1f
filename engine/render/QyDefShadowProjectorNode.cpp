/*
 * Makes shadow projector instances in the same way as the other entity definitions: create, common
 * set-up, transform, hand over.
 */
#include "engine/render/QyDefShadowProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QySgShadowProjectorNode.h"
#include "engine/render/QyShadowManager.h"

QyDefShadowProjectorNode::QyDefShadowProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefShadowProjectorNode, QyDefEntityNode, "QSHD", 384, QyShadowManager::Find())

void QyDefShadowProjectorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                              QySgNode* parent) {
  QyNodePtr made(new QySgShadowProjectorNode);
  auto* projector = static_cast<QySgShadowProjectorNode*>(made.Get());
  InitInstance(projector, uid, name, parent);
  // The channel comes from the definition, so its instances start from the same one.
  InitInstanceTransform(projector, GetChannelIndex());
  out = made;
}

/*
 * Defines an unmanaged node class whose constructor sets its descriptor's class id.
 */
#include "engine/draw/QyDefRenderNode.h"

#include "engine/core/QyClassDesc.h"

QyDefRenderNode::QyDefRenderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_UNMANAGED_CLASS(QyDefRenderNode, QyDefTransformNode, "QDRN", 368)

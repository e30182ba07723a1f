/*
 * Pairs the render parameters' setup in the constructor with the drop of their references, which
 * happens before the transform node's own release.
 */
#include "engine/render/QySgRenderNode.h"

#include "engine/core/QyClassDesc.h"

QySgRenderNode::QySgRenderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_RenderParams.Init();
}

void QySgRenderNode::OnRelease() {
  m_RenderParams.ReleaseReferences();
  QySgTransformNode::OnRelease();
}

QY_DEFINE_UNMANAGED_CLASS(QySgRenderNode, QySgTransformNode, "QSRN", 1868)

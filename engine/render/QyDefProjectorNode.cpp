/*
 * Builds projector instances from their definition, and checks separately whether the definition's
 * view can give a usable projection.
 */
#include "engine/render/QyDefProjectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyProjectorManager.h"
#include "engine/render/QySgProjectorNode.h"

QyDefProjectorNode::QyDefProjectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefProjectorNode, QyDefEntityNode, "QPDN", 384, QyProjectorManager::Find())

void QyDefProjectorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                        QySgNode* parent) {
  // `made` holds the node while it is set up, so `out` receives it only once it is fully
  // initialised.
  QyNodePtr made(new QySgProjectorNode);
  auto* node = static_cast<QySgProjectorNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}

bool QyDefProjectorNode::IsViewUsable() const {
  // Strict bounds turn away 0 and 180 degrees, and NaN as well, since its comparisons are false.
  const auto angle = [](float degrees) { return degrees > 0.0f && degrees < 180.0f; };
  return angle(m_View.m_fHorizontalFov) && angle(m_View.m_fVerticalFov) && m_View.m_fNear > 0.0f &&
         m_View.m_fNear < QySgProjectorNode::FAR_PLANE;
}

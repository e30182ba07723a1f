/*
 * Creates a transform node, held by a local pointer until it is set up, with the optional animator
 * attached before either initialisation step.
 */
#include "tests/support/InstancingTransformDefNode.h"

#include "engine/core/QySgTransformNode.h"

void InstancingTransformDefNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                QySgNode* parent) {
  auto* node = new QySgTransformNode;
  QyNodePtr hold(node);
  if (m_ptrOwnAnimator) node->SetAnimator(m_ptrOwnAnimator.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = hold;
}

/*
 * Creates a plain scene-graph node and hands it out only after `InitInstance`, held by a local
 * pointer meanwhile.
 */
#include "tests/support/InstancingDefNode.h"

#include "engine/core/QySgNode.h"

void InstancingDefNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  auto* node = new QySgNode;
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  out = hold;
}

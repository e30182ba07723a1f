/*
 * Hook entries combine this node's label, the call, and the other node's label and reference
 * count.
 */
#include "tests/support/RecordingSgNode.h"

void RecordingSgNode::LogHook(const char* call, const QyNodePtr& node) {
  const auto* other = dynamic_cast<const RecordingSgNode*>(node.Get());
  const std::string label = other ? other->Label() : std::string(node ? "?" : "null");
  // Taking the pointer by reference keeps this helper from raising the count.
  const std::string count = node ? std::to_string(node->GetRefCount()) : "0";
  m_pLog->push_back(m_strLabel + "." + call + "(" + label + "," + count + ")");
}

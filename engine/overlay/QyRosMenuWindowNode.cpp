#include "engine/overlay/QyRosMenuWindowNode.h"

void QyRosMenuWindowNode::RenderContents() {}
void QyRosMenuWindowNode::AddEntry(const char* text, const QyMessage& message, QyNodeBase* node) {
  m_aEntries.push_back(Entry{QyString(text), message, QyNodePtr(node)});
}
void QyRosMenuWindowNode::ClearEntries() {
  m_aEntries.clear();
  m_iHighlighted = -1;
}
void QyRosMenuWindowNode::ExecuteHighlighted() {}
std::uint32_t QyRosMenuWindowNode::MeasureEntry(const char*) { return 0; }

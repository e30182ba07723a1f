/*
 * A resource's rename also reaches the definition that owns it.
 */
#include "engine/core/QyResNode.h"

#include "engine/core/QyDefNode.h"

void QyResNode::SetName(const char* text) {
  if (m_pOwner) m_pOwner->SetName(text);
  QyNodeBase::SetName(text);
}

/*
 * Loops a timeline over a window: once the parent's time has been inside and then leaves, the
 * event puts it back to the window's start until its loop limit is used up. The inside mark and
 * the loop count carry this from one update to the next, and Reset clears both.
 */
#include "engine/scene/QySgTimeLineFlowControlEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefTimeLineFlowControlEventNode.h"
#include "engine/scene/QyTimelineManager.h"

QySgTimeLineFlowControlEventNode::QySgTimeLineFlowControlEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgTimeLineFlowControlEventNode, QySgNode, "QEFS", 220, QyTimelineManager::Find())

void QySgTimeLineFlowControlEventNode::RegisterAttributes(QyAttributeList* attributes,
                                                          QyEditorMenu* /*menu*/) {
  // The icons are set even when no attribute list is passed.
  StaticClassDesc()->SetIcons(QY_TIMELINE_ICON, QY_TIMELINE_ICON);
  if (!attributes) return;
  attributes->AddHeading("Current State");
  attributes->AddValue(
      "CurrentCount",
      QyAttrType(QY_DATATYPE_U32_B, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED | QY_ATTRFLAG_READONLY),
      &m_uiCurrentCount);
  attributes->AddHeading("Flow Control Override");
  QyAddFlowControlAttributes(attributes, &m_uiFlags, &m_iLoopedCount);
}

int QySgTimeLineFlowControlEventNode::Reset() {
  m_uiInside = 0;
  m_uiCurrentCount = 0;
  return 1;
}

void QySgTimeLineFlowControlEventNode::Update() {
  const auto* definition = dynamic_cast<const QyDefTimeLineFlowControlEventNode*>(GetDefinition());
  QySgNode* parent = GetParent();
  if (!definition || !parent) return;
  const float t = parent->GetTime();
  // A -1 from the definition becomes 4294967295 here, so the count practically never reaches the
  // limit.
  const auto limit =
      static_cast<std::uint32_t>(m_iLoopedCount == -1 ? definition->GetLoopedCount() : m_iLoopedCount);
  const float start = definition->GetStart();
  const float end = start + definition->GetDuration();
  if (start < t && t < end && m_uiInside == 0) m_uiInside = 1;
  // A time equal to the end counts as still inside. A time before the start also counts as
  // leaving, so a rewind from inside is sent to the start as well.
  if (m_uiInside != 0 && (t > end || t < start)) {
    m_uiInside = 0;
    if (m_uiCurrentCount < limit) {
      ++m_uiCurrentCount;
      parent->SetLocalTime(start);
    } else if ((m_uiFlags & QY_FLOWCONTROL_AUTO_LOOP_COUNT_RESET) != 0) {
      m_uiCurrentCount = 0;
    }
  }
}

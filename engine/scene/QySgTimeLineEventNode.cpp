/*
 * Compares the parent's time with a span given by the definition and sends one set of messages on
 * entering it and another on passing its end. The inside flag carries the state from frame to
 * frame, so each crossing is reported once.
 */
#include "engine/scene/QySgTimeLineEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyTimelineManager.h"

QySgTimeLineEventNode::QySgTimeLineEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgTimeLineEventNode, QySgNode, "QEBS", 224, QyTimelineManager::Find())

void QySgTimeLineEventNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_TIMED_EVENT_ICON, QY_TIMED_EVENT_ICON);
  if (!attributes) return;
  attributes->AddHeading("System Message Target Node Override");
  m_Recipient.AddAttributes(attributes);
}

int QySgTimeLineEventNode::Reset() {
  QySgNode::Reset();
  // Lets the start messages go out again if the time is still within the span.
  m_uiInside = 0;
  return 1;
}

void QySgTimeLineEventNode::SetTargetNode(QyNodeBase* node) {
  m_Recipient.SetFromNode(node);
}

void QySgTimeLineEventNode::Update() {
  const auto* definition = dynamic_cast<const QyDefTimeLineEventNode*>(GetDefinition());
  const QySgNode* parent = GetParent();
  if (!definition || !parent) return;
  m_Recipient = definition->GetRecipient();
  // Without a recipient the whole frame is skipped, messages to children and the inside flag
  // included.
  if (!m_Recipient.Resolve(m_ptrResolved)) return;

  const float t = parent->GetTime();
  const float start = definition->GetStart();
  const float end = start + definition->GetDuration();
  const QyEventMessageTable& messages = definition->GetMessages();
  // Going back before the start rearms the event without sending end messages.
  if (t < start && m_uiInside != 0) m_uiInside = 0;
  // Both bounds are exclusive: with start 2 and duration 3, time 2 sends nothing and 2.1 sends the
  // start.
  if (start < t && t < end && m_uiInside == 0) {
    messages.Send(QY_EVENT_START_SYSTEM, m_ptrResolved.Get(), this);
    messages.SendToChildren(QY_EVENT_START_CHILD, this);
    m_uiInside = 1;
  }
  // At exactly 5 nothing is sent; 5.1 sends the end, provided an earlier frame fell inside.
  if (t > end && m_uiInside != 0) {
    messages.Send(QY_EVENT_END_SYSTEM, m_ptrResolved.Get(), this);
    messages.SendToChildren(QY_EVENT_END_CHILD, this);
    m_uiInside = 0;
  }
}

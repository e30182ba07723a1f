/*
 * An instant event works in a fixed order: its own recipient is resolved first, then the message
 * table of its definition sends the start message to that recipient and to the children. The node
 * holds no messages itself.
 */
#include "engine/scene/QySgEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefEventNode.h"
#include "engine/scene/QyTimelineManager.h"

QySgEventNode::QySgEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgEventNode, QySgNode, "QEvS", 224, QyTimelineManager::Find())

void QySgEventNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_EVENT_ICON, QY_EVENT_ICON);
  if (!attributes) return;
  attributes->AddHeading("Activation Message");
  attributes->AddHeading("Deactivation Message");
  attributes->AddHeading("Target Node");
  m_Recipient.AddAttributes(attributes);
}

int QySgEventNode::Reset() {
  m_uiResetWord = 0;
  return 1;
}

int QySgEventNode::Trigger() {
  QySgNode::Trigger();
  // Resolving comes before both sends, so a failure reaches neither the recipient nor the
  // children, though the base Trigger has already run.
  if (!m_Recipient.Resolve(m_ptrResolved)) return 0;
  const auto* definition = dynamic_cast<const QyDefEventNode*>(GetDefinition());
  if (!definition) return 0;
  definition->GetMessages().Send(QY_EVENT_START_SYSTEM, m_ptrResolved.Get(), this);
  definition->GetMessages().SendToChildren(QY_EVENT_START_CHILD, this);
  return 1;
}

void QySgEventNode::SetTargetNode(QyNodeBase* node) {
  m_Recipient.SetFromNode(node);
}

/*
 * Defines the timed event with a start and an end message for both the recipient and the children.
 * Registration lays out the message numbers, recipient and names for the editor and offers a menu
 * of nodes to add; instances are made through the shared event helper.
 */
#include "engine/scene/QyDefTimeLineEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QySgTimeLineEventNode.h"
#include "engine/scene/QyTimelineManager.h"

QyDefTimeLineEventNode::QyDefTimeLineEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTimeLineEventNode, QyDefTimeLineEventNodeBase, "QEVD", 284, QyTimelineManager::Find())

void QyDefTimeLineEventNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_TIMED_EVENT_ICON, QY_TIMED_EVENT_ICON);
  if (attributes) {
    attributes->AddHeading("Activation Message");
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_START_SYSTEM);
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_START_CHILD);
    attributes->AddHeading("Deactivation Message");
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_END_SYSTEM);
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_END_CHILD);
    attributes->AddHeading("System Message Target Node");
    m_Recipient.AddAttributes(attributes);
    // The names come last: one handler name and one message name for each of the four slots, eight
    // in all.
    m_Messages.AddNameAttributes(attributes);
  }
  // The list and the menu are tested separately, so either may be null without losing the other.
  if (menu) {
    QyEditorMenuItem* events = menu->AddItem(QyEditorMenuItemDesc{"Add Event"});
    // This tag differs from this class's own "QEVD" only in the case of one letter, and the two
    // are distinct tags.
    events->AddItem(
        QyEditorMenuItemDesc{"Add Event ( No Duration )", true, 1, 1, QyMakeTag("QEvD"), nullptr});
    menu->AddItem(QyEditorMenuItemDesc{"Add Director Node", true, 1, 1, QyMakeTag("QDID"), nullptr});
    menu->AddItem(QyEditorMenuItemDesc{"Add Audio Node", true, 1, 1, QyMakeTag("QAUD"), nullptr});
  }
}

void QyDefTimeLineEventNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                            QySgNode* parent) {
  MakeEventInstance<QySgTimeLineEventNode>(out, uid, name, parent);
}

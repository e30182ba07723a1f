/*
 * Describes the instant event to the editor, with its icon, message fields, recipient and menu
 * entry, and builds its instances through the shared MakeEventInstance template.
 */
#include "engine/scene/QyDefEventNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QySgEventNode.h"
#include "engine/scene/QyTimelineManager.h"

QyDefEventNode::QyDefEventNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefEventNode, QyDefNode, "QEvD", 236, QyTimelineManager::Find())

void QyDefEventNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_EVENT_ICON, QY_EVENT_ICON);
  // Either argument may be null; its part is then skipped, while the icons are set regardless.
  if (attributes) {
    attributes->AddHeading("Activation Message");
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_START_SYSTEM);
    m_Messages.AddNumberAttributes(attributes, QY_EVENT_START_CHILD);
    attributes->AddHeading("System Message Target Node");
    m_Recipient.AddAttributes(attributes);
    m_Messages.AddNameAttributes(attributes);
  }
  if (menu) {
    QyEditorMenuItem* events = menu->AddItem(QyEditorMenuItemDesc{"Add Event"});
    // The tag is the one this class is registered with above, so the two have to change together.
    events->AddItem(QyEditorMenuItemDesc{"Event ( No Duration )", true, 1, 1, QyMakeTag("QEvD"), nullptr});
  }
}

void QyDefEventNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  MakeEventInstance<QySgEventNode>(out, uid, name, parent);
}

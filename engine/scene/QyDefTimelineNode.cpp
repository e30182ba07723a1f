/*
 * Supplies the registration, editor menu and instancing of timeline definitions. The constructor
 * stamps a definition with the id held by the class descriptor, RegisterAttributes gives that
 * descriptor its icons and the menu its event entries, and CreateInstance turns a definition into
 * a runtime node under a given parent.
 */
#include "engine/scene/QyDefTimelineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QySgTimelineNode.h"
#include "engine/scene/QyTimelineManager.h"

QyDefTimelineNode::QyDefTimelineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTimelineNode, QyDefTransformNode, "QTLD", 268, QyTimelineManager::Find())

void QyDefTimelineNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_TIMELINE_ICON, QY_TIMELINE_ICON);
  // The icons are set even without a menu; only the submenu needs one.
  if (!menu) return;
  QyEditorMenuItem* events = menu->AddItem(QyEditorMenuItemDesc{"Add Event"});
  events->AddItem(
      QyEditorMenuItemDesc{"TimeLine Event ( Has Duration)", true, 1, 1, QyMakeTag("QEVD"), nullptr});
  events->AddItem(QyEditorMenuItemDesc{"TimeLine Flow Control Event ( Has Duration)", true, 1, 1,
                                       QyMakeTag("QEFD"), nullptr});
  events->AddItem(QyEditorMenuItemDesc{"Event ( No Duration )", true, 1, 1, QyMakeTag("QEvD"), nullptr});
}

void QyDefTimelineNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  // Holds the node while it is set up; `out` is written only once it is complete.
  QyNodePtr made(new QySgTimelineNode);
  auto* timeline = static_cast<QySgTimelineNode*>(made.Get());
  InitInstance(timeline, uid, name, parent);
  InitInstanceTransform(timeline, GetChannelIndex());
  if (parent && QyClassDesc::IsKindOfTag(parent->GetClassDesc(), QyClassId{QyMakeTag("QASN")}))
    timeline->SetTimeFrame(QY_TIMEFRAME_PARENT);
  out = made;
}

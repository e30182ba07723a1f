/*
 * Sets up the timeline family: it registers the manager's class and the node classes, lists them
 * in the manager and fills the editor menu. The manager is reached through one static pointer,
 * which the first instance made takes and gives up when destroyed.
 */
#include "engine/scene/QyTimelineManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyDefEventNode.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyDefTimeLineEventNodeBase.h"
#include "engine/scene/QyDefTimeLineFlowControlEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySgEventNode.h"
#include "engine/scene/QySgTimeLineEventNode.h"
#include "engine/scene/QySgTimeLineFlowControlEventNode.h"
#include "engine/scene/QySgTimelineNode.h"

QyManagerBase* QyTimelineManager::ms_pInstance = nullptr;

QyTimelineManager::QyTimelineManager() {
  // A later instance does not replace the first.
  if (!ms_pInstance) ms_pInstance = this;
}

QyTimelineManager::~QyTimelineManager() {
  // Destroying some other instance must leave the pointer to the first one alone.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyTimelineManager, QyManagerBase, "QTLM", 160)

void QyTimelineManager::RegisterFamily() {
  // The manager's class goes first, because registering it makes the manager that the node classes
  // then take as theirs.
  RegisterClass();
  QyDefTimelineNode::RegisterClass();
  QySgTimelineNode::RegisterClass();
  QyDefTimeLineEventNode::RegisterClass();
  QySgTimeLineEventNode::RegisterClass();
  QyDefTimeLineEventNodeBase::RegisterClass();
  QyDefEventNode::RegisterClass();
  QySgEventNode::RegisterClass();
  QyDefTimeLineFlowControlEventNode::RegisterClass();
  QySgTimeLineFlowControlEventNode::RegisterClass();
}

void QyTimelineManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_TIMELINE_ICON, QY_TIMELINE_ICON);
  // The icons are already set at this point, so a call without a menu still gives the class its
  // icons.
  if (!menu) return;
  menu->AddItem(QyEditorMenuItemDesc{"Add TimeLine", true, 1, 1, QyMakeTag("QTLD"), nullptr});
  // Tags are case-sensitive: QEvD is the event without duration, while QEVD is the timed event.
  menu->AddItem(QyEditorMenuItemDesc{"Event ( No Duration )", true, 1, 1, QyMakeTag("QEvD"), nullptr});
}

int QyTimelineManager::Init() {
  SetName("QyTimelineManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  // The manager's test compares this list in order, with the manager's own class first.
  classes.Add(StaticClassDesc());
  classes.Add(QyDefTimelineNode::StaticClassDesc());
  classes.Add(QySgTimelineNode::StaticClassDesc());
  classes.Add(QyDefTimeLineEventNode::StaticClassDesc());
  classes.Add(QySgTimeLineEventNode::StaticClassDesc());
  classes.Add(QyDefTimeLineEventNodeBase::StaticClassDesc());
  classes.Add(QyDefEventNode::StaticClassDesc());
  classes.Add(QySgEventNode::StaticClassDesc());
  classes.Add(QyDefTimeLineFlowControlEventNode::StaticClassDesc());
  classes.Add(QySgTimeLineFlowControlEventNode::StaticClassDesc());
  StaticClassDesc()->SetClassFlag(30);
  return 1;
}

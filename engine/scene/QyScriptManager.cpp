/*
 * Sets up the script-node family: the manager records itself for lookup, registers its classes,
 * describes the editor's entry and hands out the fixed command table. RegisterFamily puts the
 * manager's class first, because the node classes name that manager as theirs.
 */
#include "engine/scene/QyScriptManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyDefScriptNode.h"
#include "engine/scene/QyScriptCommandTrigger.h"
#include "engine/scene/QySgScriptNode.h"

QyManagerBase* QyScriptManager::ms_pInstance = nullptr;

QyScriptManager::QyScriptManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

// Only the recorded manager clears the pointer, so destroying a second one leaves Find unchanged.
QyScriptManager::~QyScriptManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyScriptManager, QyManagerBase, "QSPM", 160)

void QyScriptManager::RegisterFamily() {
  RegisterClass();
  QyDefScriptNode::RegisterClass();
  QySgScriptNode::RegisterClass();
}

void QyScriptManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_SCRIPT_ICON, QY_SCRIPT_ICON);
  if (!menu) return;
  menu->AddItem(QyEditorMenuItemDesc{"Add Script", true, 1, 1, QyMakeTag("QSPD"), nullptr});
}

int QyScriptManager::Init() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(StaticClassDesc());
  classes.Add(QyDefScriptNode::StaticClassDesc());
  classes.Add(QySgScriptNode::StaticClassDesc());
  return 1;
}

std::span<const QyScriptCommand> QyScriptManager::GetCommands() {
  // Building the table calls Get, so the trigger is constructed before the table and destroyed
  // after it.
  static const QyScriptCommand commands[] = {
      {QyString("SendMessage"), 2, nullptr},
      {QyString("TiggerEvent"), 3, &QyScriptCommandTrigger::Get()},
  };
  return commands;
}

/*
 * Has the notepad manager write back the entries of a notepad object. The script name comes from
 * the object's own variable and is passed on together with the object's name; storing and
 * refreshing differ only in the manager call they end in. Both do nothing without a script name or
 * the game's logic.
 */
#include "game/logic/ZORLogicObjectNotepad.h"

#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogic.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"

const char* ZORLogicObjectNotepad::NotepadScriptName() {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const char* notepadScriptName =
      vars ? vars->GetString(GetOwnerLogicObject()->GetName(), "notepad_script_name") : nullptr;
  XQ_ASSERT(notepadScriptName);
  return notepadScriptName;
}

void ZORLogicObjectNotepad::StoreStateInVariables() {
  const char* notepadScriptName = NotepadScriptName();
  auto* logic = dynamic_cast<ZORLogic*>(XQLogicObject::GetLogic());
  if (!notepadScriptName || !logic) return;
  logic->GetNotepadManager()->WriteBackEntries(notepadScriptName, GetOwnerLogicObject()->GetName());
}

bool ZORLogicObjectNotepad::HasStateVariables(XQStateVariables& vars) const {
  const char* objectName = GetOwnerLogicObject()->GetName();
  if (!vars.HasSingleVariable(objectName, "notepad_script_name", XQ_NDT_STRING)) return false;
  auto* logic = dynamic_cast<ZORLogic*>(XQLogicObject::GetLogic());
  // Without the game's logic the string variable alone is enough; with it, the manager must also
  // know the notepad that the variable names.
  return !logic || logic->GetNotepadManager()->FindNotepad(vars.GetString(objectName, "notepad_script_name"));
}

void ZORLogicObjectNotepad::Refresh() {
  const char* notepadScriptName = NotepadScriptName();
  auto* logic = dynamic_cast<ZORLogic*>(XQLogicObject::GetLogic());
  if (!notepadScriptName || !logic) return;
  logic->GetNotepadManager()->WriteBackEntriesForRefresh(notepadScriptName, GetOwnerLogicObject()->GetName());
}

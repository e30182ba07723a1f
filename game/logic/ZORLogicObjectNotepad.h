#pragma once
// The typed part that ties a logic object to a notepad (object type 25).

#include "game/logic/ZORLogicObjectNoPosition.h"

/// The typed part that ties a logic object to a notepad (object type 25):
/// the notepad named by its string "notepad_script_name".
class ZORLogicObjectNotepad : public ZORLogicObjectNoPosition {
 public:
  explicit ZORLogicObjectNotepad(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectNoPosition(ptrOwnerLogicObject) {}

  /// The notepad manager writes the notepad's entries back to this object
  /// (asserts "notepadScriptName").
  void StoreStateInVariables() override;
  /// The string "notepad_script_name", naming a notepad of the logic's
  /// notepad manager.
  bool HasStateVariables(XQStateVariables& vars) const override;
  /// The same for a refresh (after a restore).
  void Refresh();

 private:
  // "notepad_script_name"; null after the assertion.
  const char* NotepadScriptName();
};

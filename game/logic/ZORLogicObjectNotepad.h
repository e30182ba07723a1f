#pragma once
// The typed part that ties a logic object to a notepad (object type 25).

#include "game/logic/ZORLogicObjectNoPosition.h"

/// The typed part that ties a logic object to a notepad (object type 25).
class ZORLogicObjectNotepad : public ZORLogicObjectNoPosition {
 public:
  explicit ZORLogicObjectNotepad(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectNoPosition(ptrOwnerLogicObject) {}
};

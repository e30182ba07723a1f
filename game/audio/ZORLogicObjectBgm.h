#pragma once
// The typed part of the background music (object type 34).

#include "game/logic/ZORLogicObjectNoPosition.h"

/// The typed part of the background music (object type 34).
class ZORLogicObjectBgm : public ZORLogicObjectNoPosition {
 public:
  explicit ZORLogicObjectBgm(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectNoPosition(ptrOwnerLogicObject) {}
};

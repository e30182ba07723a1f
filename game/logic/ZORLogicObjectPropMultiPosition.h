#pragma once
// The typed part of a prop with several positions (object type 0x21000E).

#include "game/logic/ZORLogicObjectProp.h"

/// The typed part of a prop with several positions (object type 0x21000E).
class ZORLogicObjectPropMultiPosition : public ZORLogicObjectProp {
 public:
  explicit ZORLogicObjectPropMultiPosition(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectProp(ptrOwnerLogicObject) {}
};

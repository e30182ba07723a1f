#pragma once
// The typed part of a prop (object types 0x21000C, 0x21000D, 0x21000F, 0x210010).

#include "game/logic/ZORLogicObjectWithPosition.h"

/// The typed part of a prop (object types 0x21000C, 0x21000D, 0x21000F, 0x210010).
class ZORLogicObjectProp : public ZORLogicObjectWithPosition {
 public:
  explicit ZORLogicObjectProp(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectWithPosition(ptrOwnerLogicObject) {}
};

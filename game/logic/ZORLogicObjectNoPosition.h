#pragma once
// The game's typed part without position (object types 0, 1, 2, 22, 23, 32).

#include "xq/logic/XQLogicForChaptersForSetsObjectNoPosition.h"

/// The game's typed part without position (object types 0, 1, 2, 22, 23, 32).
class ZORLogicObjectNoPosition : public XQLogicForChaptersForSetsObjectNoPosition {
 public:
  explicit ZORLogicObjectNoPosition(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicForChaptersForSetsObjectNoPosition(ptrOwnerLogicObject) {}
};

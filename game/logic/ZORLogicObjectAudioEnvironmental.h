#pragma once
// The typed part of a positioned sound marker (object type 0x810012).

#include "game/logic/ZORLogicObjectWithPosition.h"

/// The typed part of a positioned sound marker (object type 0x810012).
class ZORLogicObjectAudioEnvironmental : public ZORLogicObjectWithPosition {
 public:
  explicit ZORLogicObjectAudioEnvironmental(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectWithPosition(ptrOwnerLogicObject) {}
};

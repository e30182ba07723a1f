#pragma once
// The typed part of a positioned reverb marker (object type 0x810013).

#include "game/logic/ZORLogicObjectWithPosition.h"

/// The typed part of a positioned reverb marker (object type 0x810013).
class ZORLogicObjectAudioReverb : public ZORLogicObjectWithPosition {
 public:
  explicit ZORLogicObjectAudioReverb(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectWithPosition(ptrOwnerLogicObject) {}
};

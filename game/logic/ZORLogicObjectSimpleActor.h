#pragma once
// The typed part of a simple character (object type 0x30005).

#include "game/logic/ZORLogicObjectWithPosition.h"

/// The typed part of a simple character (object type 0x30005).
class ZORLogicObjectSimpleActor : public ZORLogicObjectWithPosition {
 public:
  explicit ZORLogicObjectSimpleActor(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectWithPosition(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORSimpleActor` (asserts "ptrActorObject").
  void CreateGraphicObject() override;
};

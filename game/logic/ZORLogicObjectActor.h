#pragma once
// The typed part of a scripted walking character (object type 0xF0006).

#include "game/logic/ZORLogicObjectSimpleActor.h"

/// The typed part of a scripted walking character (object type 0xF0006).
class ZORLogicObjectActor : public ZORLogicObjectSimpleActor {
 public:
  explicit ZORLogicObjectActor(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectSimpleActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorAgile` (asserts "ptrActorObject").
  void CreateGraphicObject() override;
};

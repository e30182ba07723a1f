#pragma once
// The typed part of a bird (object type 0x70021).

#include "game/logic/ZORLogicObjectActor.h"

/// The typed part of a bird (object type 0x70021).
class ZORLogicObjectActorBird : public ZORLogicObjectActor {
 public:
  explicit ZORLogicObjectActorBird(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorBird` (asserts "ptrActorObject").
  void CreateGraphicObject() override;
};

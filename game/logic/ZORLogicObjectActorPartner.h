#pragma once
// The typed part of the partner who follows the player (object type 0xF000A).

#include "game/logic/ZORLogicObjectActor.h"

/// The typed part of the partner who follows the player (object type 0xF000A).
class ZORLogicObjectActorPartner : public ZORLogicObjectActor {
 public:
  explicit ZORLogicObjectActorPartner(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorAgile` (asserts "ptrActorObject").
  void CreateGraphicObject() override;
};

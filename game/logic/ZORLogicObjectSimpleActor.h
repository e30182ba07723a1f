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
  /// Asserts "GetGraphicsObject()". A character (graphics object type 100
  /// to 107) is at its head when it has a look bone; anything else, and a
  /// character without one, at its transform's translation.
  void GetPosition(XQVector3& out) override;
};

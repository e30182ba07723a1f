#pragma once
// The typed part of a bird (object type 0x70021).

#include <cstdint>

#include "game/logic/ZORLogicObjectActor.h"

class ZORBirdManager;

/// The typed part of a bird (object type 0x70021).
class ZORLogicObjectActorBird : public ZORLogicObjectActor {
 public:
  explicit ZORLogicObjectActorBird(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorBird` (asserts "ptrActorObject").
  void CreateGraphicObject() override;

  /// After a set change: the interesting position (enabled or not) of the
  /// game's bird manager whose centre is nearest the bird becomes its
  /// current one (the first of equals). Without positions, or without a bird
  /// manager or a body, the assertion "resultIndex>=0" and nothing changes.
  void SnapToNearestInterestingPosition();
  /// The same over the given positions.
  void SnapToNearestInterestingPosition(const ZORBirdManager& birds);
  /// The index of the bird's current interesting position.
  std::uint32_t GetCurrentInterestingPosition() const { return m_currentInterestingPosition; }

 private:
  std::uint32_t m_currentInterestingPosition = 0;
};

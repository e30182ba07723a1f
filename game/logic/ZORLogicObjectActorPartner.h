#pragma once
// The typed part of the partner who follows the player (object type 0xF000A).

#include <cstdint>

#include "game/logic/ZORLogicObjectActor.h"

/// The typed part of the partner who follows the player (object type
/// 0xF000A): its body's animations always come from the "global" folder;
/// every frame the game's partner watcher decides its mode first. It counts
/// its roaming attempts (not saved: they start afresh with every creation).
class ZORLogicObjectActorPartner : public ZORLogicObjectActor {
 public:
  /// Draws the roam look value (4..7), then the roam threshold (10..30).
  explicit ZORLogicObjectActorPartner(XQLogicObject* ptrOwnerLogicObject);

  /// Makes a `ZORActorAgile` with the object's collision radii (asserts
  /// "ptrPlayerObject") with its animations from "global".
  void CreateGraphicObject() override;
  /// The game's partner watcher, then the actor's per-frame work.
  void PerFrame() override;

  /// A new look value (4..7), then a new threshold (10..30), as at
  /// construction.
  void ResetRoaming();

  /// Roam attempts since the last roam, and how many are needed before the
  /// next one.
  std::int32_t m_roamCounter = 0;
  std::int32_t m_roamThreshold = 0;
  /// The player is interacting with the partner: it holds off roaming.
  bool m_interactionStopped = false;
  /// Handed with the roam look target.
  float m_roamLookValue = 0.0f;

  /// A whole number from `low` to `high` from the application's generator
  /// (the logic's without an application).
  static std::int32_t RandomInteger(std::int32_t low, std::int32_t high);
};

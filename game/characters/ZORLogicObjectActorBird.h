#pragma once
// The typed part of a bird (object type 0x70021).

#include <cstdint>
#include <vector>

#include "game/characters/ZORActorBird.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "xq/maths/XQVector3.h"

class ZORBirdManager;
struct ZORBirdInterestingPosition;

/// The typed part of a bird (object type 0x70021): the bird's parameters from
/// its state variables ("fly_off_distance", "walk_off_distance",
/// "walk_speed", "fly_speed", "creep_speed", "min_time_in_one_place",
/// "max_time_in_one_place", "average_peck_move_dist", and
/// "is_ignoring_actors" read every step), its move state and its current
/// interesting position, and the move orders that change the state when the
/// bird actor accepts them. Registers with the game's bird manager while it
/// lives. Main thread only.
class ZORLogicObjectActorBird : public ZORLogicObjectActor {
 public:
  /// Reads the parameters (a missing one is the store's fatal error; the
  /// times are swapped when the maximum is the smaller) and registers.
  explicit ZORLogicObjectActorBird(XQLogicObject* ptrOwnerLogicObject);
  ~ZORLogicObjectActorBird() override;

  /// Asserts "!m_ptrGraphicObject"; makes the `ZORActorBird` (asserts
  /// "m_ptrBirdActor") with the animation folder of
  /// "loading_name_animations" (asserted "loadNameAnimations"; empty: the
  /// object's name).
  void CreateGraphicObject() override;
  /// Replaces the walking character's step: "is_ignoring_actors", a new
  /// time in one place when idle without one, the bird handler, then back to
  /// idle when the actor has no path.
  void PerFrame() override;
  /// The list "ZORLogicObjectActorBird" (15 four-byte items after the
  /// walking character's list).
  XQSaveItems& GetSaveItems() override;

  // --- Move orders: true when the actor accepted the move (the state then
  // changes to creep 1, walk 2, walk off 3 or fly 4) ---
  bool CreepBy(const XQVector3& offset);
  bool CreepToRandomPoint();
  bool WalkToRandomPoint();
  /// The offset turned by a random -18..18 degrees, walked along a path.
  bool WalkOff(const XQVector3& offset);
  /// Nothing when `index` is the current position; else a flight to a random
  /// point of it, which becomes the current position.
  bool FlyToInterestingPosition(std::uint32_t index);

  /// The index of the bird's current interesting position, and its record
  /// (asserted in range).
  std::uint32_t GetCurrentInterestingPosition() const { return m_currentInterestingPosition; }
  const ZORBirdInterestingPosition& GetCurrentInterestingPositionRecord() const;
  /// A random point of position `index`: a random direction, a random
  /// length up to the inner radius in millimetres.
  void RandomPointInPosition(XQVector3& out, std::uint32_t index) const;
  /// The enabled position whose centre is nearest `point` (the first of
  /// equals); its index goes to `outIndex`.
  const ZORBirdInterestingPosition& FindNearestEnabledPosition(const XQVector3& point,
                                                               std::uint32_t& outIndex) const;

  // --- Script orders ---
  void SetRemainInLocation(std::uint32_t flag);
  void FlyToRandomLocation();
  void FlyToLocation(std::int32_t id);
  /// The actor's static flag: a static bird keeps pecking where it is.
  void SetStatic(std::uint32_t value);

  /// After a set change: the position (enabled or not) whose centre is
  /// nearest the bird becomes its current one (the first of equals). Without
  /// positions, a bird manager or a body, the assertion "resultIndex>=0" and
  /// nothing changes.
  void SnapToNearestInterestingPosition();
  /// The same over the given positions.
  void SnapToNearestInterestingPosition(const ZORBirdManager& birds);

  /// The bird manager the bird is registered with (null without a game
  /// logic).
  ZORBirdManager* GetBirdManager() const { return m_birdManager; }
  ZORActorBird* GetBirdActor() const { return m_ptrBirdActor; }
  /// The bird actor's position (the origin without one).
  XQVector3 GetBirdPosition() const;

  float m_flyOffDist = 0.0f;
  float m_walkOffDist = 0.0f;
  std::int32_t m_minPecksInOneSpot = 1;
  std::int32_t m_maxPecksInOneSpot = 4;
  float m_creepSpeed = 0.0f;
  float m_walkSpeed = 0.0f;
  float m_flySpeed = 0.0f;
  std::int32_t m_minTimeInOnePlace = 0;
  std::int32_t m_maxTimeInOnePlace = 0;
  float m_avgPeckMoveDist = 0.0f;
  std::uint32_t m_ignoreActors = 0;
  std::uint32_t m_remainInLocation = 0;
  ZORBirdMoveState m_moveState = ZOR_BIRD_MOVE_IDLE;
  ZORActorBird* m_ptrBirdActor = nullptr;
  std::int32_t m_nextInterestedPointChange = 0;
  std::uint32_t m_currentInterestingPosition = 0;

 private:
  // Up to 10 draws among `candidates` for the first that `accept` takes;
  // the last drawn otherwise.
  template <class Accept>
  std::uint32_t DrawCandidate(const std::vector<std::uint32_t>& candidates, Accept accept) const;

  ZORBirdManager* m_birdManager = nullptr;
};

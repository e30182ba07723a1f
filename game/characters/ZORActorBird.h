#pragma once
// A bird.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/characters/ZORObjectAnimatorBird.h"
#include "xq/maths/XQVector3.h"

class XQLogicObject;
class ZORBirdManager;
class ZORLogicObjectActorBird;
class ZORPath;
struct ZORPathPoint;

/// What a bird is doing, kept by its logic object.
enum ZORBirdMoveState : std::int32_t {
  ZOR_BIRD_MOVE_IDLE = 0,
  ZOR_BIRD_MOVE_CREEP = 1,
  ZOR_BIRD_MOVE_WALK = 2,
  ZOR_BIRD_MOVE_WALK_OFF = 3,
  ZOR_BIRD_MOVE_FLY = 4,
};

/// A bird's request to the bird handler for the next logic step.
enum BirdWantsTo : std::int32_t {
  BIRD_WANTS_NOTHING = 0,
  BIRD_WANTS_TO_MOVE = 1,
  BIRD_WANTS_TO_FLY_OFF = 2,
};

/// The graphics object of a bird (object type 106): a small walking actor
/// that pecks and idles on the ground, makes short moves, walks away from
/// people and flies along smoothed flight paths, rolling into its turns. Its
/// logic object holds the move state and orders the moves; the actor
/// carries them out each frame, raises requests for the bird handler and
/// reacts to walls and to other birds. Main thread only.
class ZORActorBird : public ZORActor {
 public:
  /// The flight phase: saved, never changed.
  enum FlyingState : std::int32_t { FLYING_STATE_NONE = 0 };

  /// The first argument is not used. A walking actor of radii 0.2 and 0, its
  /// display pan a random whole 0..360 degrees.
  explicit ZORActorBird(XQLogicObject* ignored = nullptr, ZORLogicObjectActorBird* birdLogicObject = nullptr);
  ~ZORActorBird() override;

  /// The walking actor's model, then the bird's own constants record "bird"
  /// with the logic object's creep, walk and fly speeds.
  void SetModel(XQModel* model) override;
  /// The entry actions of a new move state, the idles or the walk along the
  /// path, then the walking actor's frame.
  void Update(float dt) override;
  /// The list "ZORActorBird" (after "ZORActor"): 16 four-byte items and
  /// three vectors, then the load callback.
  XQSaveItems& GetSaveItems() override;
  /// 0.25 each.
  float GetBarrierSphereRadius() const { return kRadiusQuery; }
  float GetCollisionSphereRadius() const { return kRadiusQuery; }

  /// Roll about the forward axis, then pan, then the position.
  void ApplyWorkingTransform() override;
  /// While flying: 0 and no floor contact.
  float ProbeFloorHeight(float up, float down) override;
  /// Nothing while idle or flying; a wall ends or re-aims the move.
  void ResolveWallCollisions() override;
  /// The flight step while flying; the walking actor's step otherwise.
  void UpdateLocomotion(float dt) override;
  /// Avoids other birds (not while flying), then the walking actor's
  /// reaction to the player.
  void ReactToPlayer() override;
  /// The bird animator (asserts "m_objectAnimator").
  void CreateObjectAnimator() override;

  /// Ends the move: no path, no bank table, nothing flown.
  void StopMoving();
  /// A walking path from the bird to `target`.
  bool WalkTo(const XQVector3& target);
  /// Direct: a one-point path to the position + offset; else `WalkTo`.
  bool MoveBy(const XQVector3& offset, bool direct);
  /// A smoothed flight path with its bank table, from the bird (or from the
  /// centre of its current interesting position) to `target`.
  bool FlyTo(const XQVector3& target, bool fromCurrentPosition);
  /// A random peck or idle (pecks twice as likely), looping, with the delay.
  void PlayRandomIdle(float delay);
  /// Plays bird animation `animation` with the delay; clears the delay.
  void PlayLooping(std::int32_t animation, bool looping, float delay);
  /// The idle clock of state 0.
  void UpdateIdle(float dt);
  /// The load callback: rebuilds the move from the saved final position.
  bool PostLoad(const XQSaveItemsReadContext& context);

  /// Read by the handler; only the bird changes its path.
  const ZORPath* GetPath() const { return m_pPath.get(); }
  const std::vector<float>& GetBankTable() const { return m_bankTable; }
  ZORLogicObjectActorBird* GetBirdLogicObject() const { return m_birdLogicObject; }
  const ZORCharacterConstantsEntry& GetBirdConstants() const { return m_birdConstants; }
  ZORCharacterConstantsEntry& GetBirdConstants() { return m_birdConstants; }

  ZORLogicObjectActorBird* m_birdLogicObject = nullptr;
  ZORBirdMoveState m_lastState = ZOR_BIRD_MOVE_WALK_OFF;
  BirdWantsTo m_birdThought = BIRD_WANTS_NOTHING;
  std::int32_t m_flags = 0;
  float m_animTimer = 0.0f;
  float m_currAnimLength = 1.5f;
  float m_animDelay = 0.0f;
  std::int32_t m_peckBeforeMove = 0;
  float m_idlePeckTime = 0.0f;
  float m_updateCollTimer = 0.0f;
  XQVector3 m_newWalkOffDirection{0.0f, 0.0f, 0.0f};
  float m_pathDistance = 0.0f;
  FlyingState m_internalflyingState = FLYING_STATE_NONE;
  float m_currentFlyPathPosition = 0.0f;
  XQVector3 m_flyLastPos{0.0f, 0.0f, 0.0f};
  float m_flyPathDistanceCovered = 0.0f;
  float m_currentFlySpeed = 0.0f;
  float m_bankAmount = 0.0f;
  XQVector3 m_finalPosition{0.0f, 0.0f, 0.0f};
  std::uint32_t m_static = 0;

  /// Request bits of `m_flags`.
  static constexpr std::int32_t kAimShortMove = 0x1;
  static constexpr std::int32_t kWalkOff = 0x2;
  static constexpr float kRadiusQuery = 0.25f;

  /// The pan in degrees of the direction (dx, dz), as atan2(dx, dz) in
  /// degrees to within 2e-4 degrees (a polynomial in place of the library's
  /// arc tangent; zeros, infinities and NaN as the library answers them).
  static float PanDegrees(float dx, float dz);

 private:
  ZORBirdMoveState MoveState() const;
  ZORBirdManager* FindBirdManager() const;
  void ResetPath();
  // The flight step along the path (state 4).
  void Fly(float dt);

  // A segment of the flight path: where it starts, its offset and length,
  // measured when the flight is planned; the bank table's entries of the
  // points it joins; the distance along the path where it starts, and up to
  // which the flight step stays on it.
  struct FlightSegment {
    XQVector3 from{0.0f, 0.0f, 0.0f};
    XQVector3 offset{0.0f, 0.0f, 0.0f};
    float length = 0.0f;
    // 1 / length; 0 for a segment too short to fly along.
    float perLength = 0.0f;
    float bankFrom = 0.0f;
    float bankTo = 0.0f;
    // The distance covered at its start, the sum of the lengths before it
    // as the step adds them; and that plus its length, or NaN (no distance
    // is within it) for a segment too short to fly along.
    float start = 0.0f;
    float flyUntil = 0.0f;
    // The path point it ends at (planned segments only).
    const ZORPathPoint* to = nullptr;
  };
  static FlightSegment MeasureSegment(const XQVector3& from, const XQVector3& to);
  // The flight step's search along the planned segments, from the one
  // ending at the move point (point `m_moveIndex`), which starts at
  // `m_flyLastPos` with `m_flyPathDistanceCovered` as planned: the segment
  // holding distance `s`, with the move point,
  // the last point passed and the distance covered brought to it; null
  // once the flight has landed.
  const FlightSegment* FollowPlan(float s);
  // The same search measuring each segment as it goes, for a flight whose
  // last point passed is not on the plan (a flight resumed elsewhere).
  const FlightSegment* FollowPath(float s);
  // Places the bird on its destination and ends the flight.
  void Land();

  std::unique_ptr<ZORPath> m_pPath;
  // Entry i is the segment ending at path point i (entry 0 is unused); one
  // entry for each point of the path, which only `FlyTo` makes while there
  // are entries.
  std::vector<FlightSegment> m_flightSegments;
  // The segment `FollowPath` measured last.
  FlightSegment m_measuredSegment;
  // The index of the path's move point, kept with the path (the path finds
  // it by walking its list).
  std::int32_t m_moveIndex = -1;
  std::vector<float> m_bankTable;
  ZORCharacterConstantsEntry m_birdConstants{};
};

#pragma once
// The agile character: climbing, hanging, ledges and routes over the path graph.

#include <cstdint>
#include <memory>

#include "game/characters/ZORActor.h"
#include "xq/collision/XQCollisionTriangle.h"
#include "xq/maths/XQVector3.h"

class XQCollisionUnitMathematicalLine;
class XQLogicForChaptersForSetsObject;
class XQMatrix4;
class ZORBoxPuzzleInstance;
class ZORLogicObject;
class ZORPath;
class ZORRouterActor;

/// The wall in front of an agile character, built from a markup triangle:
/// its top-left corner, size, the unit vector along it (normal x up), the
/// heading of its normal, its object, and the box cell in front of it.
struct VerticalWallData {
  /// The list "VerticalWallData", with the load callback
  /// "PostLoadCallback(LoadCallback)".
  static XQSaveItems& GetSaveItems();
  /// Finds each box puzzle again by its index in the set's box puzzle list.
  /// Refused: more than one puzzle, or an index past the list.
  bool PostLoadCallback(const XQSaveItemsReadContext& context);

  XQVector3 m_topLeftVertex{0.0f, 0.0f, 0.0f};
  float m_width = 0.0f;
  float m_height = 0.0f;
  XQVector3 m_rightVector{0.0f, 0.0f, 0.0f};
  /// -100000: no wall yet.
  float m_panRadians = -100000.0f;
  XQObject* m_object = nullptr;
  /// 0 or 1.
  std::uint32_t m_nBoxPuzzles = 0;
  /// The box puzzle's move word for the cell in front (-1: none).
  std::int32_t m_boxPuzzleCellIdentifier[4] = {-1, -1, -1, -1};
  /// The box puzzles (not saved) and their indices in the set's list.
  ZORBoxPuzzleInstance* m_boxPuzzleScope[4] = {};
  std::uint32_t m_boxPuzzleScopeIdxs[4] = {};
};

/// Object type of agile characters.
inline constexpr std::int32_t ZOR_TYPE_AGILE_ACTOR = 105;
/// Toe bones of agile characters.
inline constexpr std::int32_t ZOR_BONE_LEFT_TOE = 4900;
inline constexpr std::int32_t ZOR_BONE_RIGHT_TOE = 3900;

/// Flags of `ZORActorAgile::RouteTo`.
inline constexpr std::uint32_t ZOR_ROUTE_PLAN_PATH = 0x1;
inline constexpr std::uint32_t ZOR_ROUTE_FORCE_ARRIVAL = 0x2;
inline constexpr std::uint32_t ZOR_ROUTE_KEEP_MOVE_ACTION = 0x4;

/// A walking character (object type 105) that climbs, hangs, shimmies, uses
/// ladders, railings and boxes, and moves to positions over the set's path
/// graph: a route plans a path (or walks straight), follows it point by
/// point, gives up when the actor makes no progress for half a second or is
/// blocked ahead by a wall, and ends on arrival. Walls are one-sided for it:
/// an actor behind a wall's plane passes through. Main thread only.
class ZORActorAgile : public ZORActor {
 public:
  /// Shuffle states along a ledge.
  enum LedgeShuffleStatus : std::int32_t {
    LEDGE_SHUFFLE_NONE = 0,
    LEDGE_SHUFFLE_SHUFFLING = 1,
    LEDGE_SHUFFLE_ARRIVED = 2,
    LEDGE_SHUFFLE_DONE = 3,
  };

  /// The two radii of the walking actor; the third argument is not used.
  explicit ZORActorAgile(float collisionSphereRadius = 0.4f, float barrierSphereRadius = 0.2f,
                         float unused = 0.0f);
  ~ZORActorAgile() override;

  // --- The walking actor's operations ---
  /// The walking actor's, then the toe bones (fatal when the model lacks
  /// one).
  void SetModel(XQModel* model) override;
  /// The walking actor's sphere, then the line sensor across the wall at
  /// head height.
  void SetCollisionModel(XQCollisionModel* model) override;
  void RemoveCollisionModel() override;
  void Update(float dt) override;
  /// The list "ZORActorAgile" (parent "ZORActor"), with the load callback
  /// "ActorAgilePostLoadCallback(LoadCallback)".
  XQSaveItems& GetSaveItems() override;
  /// A `ZORRouterActorAgile`.
  XQRouter* CreateRouter() override;
  /// A `ZORObjectAnimatorActorAgile`.
  void CreateObjectAnimator() override;
  /// The walking actor's, then the blocked-ahead test of path following.
  void ResolveWallCollisions() override;
  bool UpdateLegIK(float /*dt*/) override { return false; }
  std::int32_t GetContactMarkupFlags(const XQCollisionTriangle& triangle, float facingCosine,
                                     float aligned) override;
  /// Line-sensor hits never collide; walls are one-sided (see the class).
  bool IsCollidableTriangle(const XQCollisionTriangle& triangle) const override;
  /// The floor surface under a toe (4900, 3900) or under the feet; 0 off
  /// the floor, the default surface for a floor without one.
  std::int32_t GetFloorSurfaceAt(std::int32_t which) const;

  // --- Agile hooks (answered by the player) ---
  /// Shuffle, forced ungrab, linked object, counters and ledge markup to 0,
  /// no followed object; then the walking actor's motion reset.
  virtual void ResetAgileState();
  virtual void ClearPathEvent() {}
  virtual bool IsGrabPathEvent() { return false; }
  virtual void NotifyRouteEnded() {}
  /// The character shrugs: a walk was given up with points left.
  virtual void Shrug() {}
  /// An agile action on the way to `target` ends the walk (non-zero).
  virtual std::int32_t CheckAutoAgileAction(const XQVector3& /*target*/) { return 0; }

  // --- Moving to positions ---
  /// Moves the character to `target`: flag 1 plans a path (outside the
  /// agile modes), else it walks straight for one update; flag 2 places it
  /// at the target when stuck for a second; flag 4 keeps the move action.
  /// The move ends once the squared distance to the target is below
  /// `maxDistanceSquared`.
  virtual void RouteTo(const XQVector3& target, std::int32_t flags, float maxDistanceSquared);
  /// `RouteTo` the object's position; `target` is the point whose distance
  /// ends the move. Ends at once when already within reach.
  void RouteToObject(const XQVector3& objectPosition, const XQVector3& target, std::int32_t flags,
                     float maxDistanceSquared);
  /// `RouteTo` the logic object's position, followed every 0.25 s.
  void RouteToLogicObject(XQLogicForChaptersForSetsObject* object, std::int32_t flags,
                          float maxDistanceSquared);
  /// Plans a new walk path from `from` to `to` (the path always holds the
  /// start and the goal; no path when the finder leaves none).
  void FindPathTo(const XQVector3& from, const XQVector3& to, bool ignoreCosts);
  /// Forgets the followed object and the path.
  void DeletePath();
  /// `DeletePath`, and no straight move.
  virtual void CancelPathFinding();
  /// `target` at the feet height when it lies between the feet and 1.5
  /// above them, or below the feet while the feet are below `objectPosition`.
  void ClampTargetHeight(XQVector3& out, const XQVector3& target, const XQVector3& objectPosition) const;
  /// Whether the character follows a planned path.
  virtual bool HasPath() const { return m_path != nullptr; }
  /// Whether a move to a position is under way (a path or a straight move).
  virtual bool IsPathFindingRequested() const { return m_path != nullptr || m_moveToPosition != 0; }
  const ZORPath* GetPath() const { return m_path.get(); }
  /// Where the character stands to interact with the object.
  virtual XQVector3 GetApproachPoint(ZORLogicObject& target);
  /// The character's router as the game's (null: none).
  ZORRouterActor* GetActorRouter() const;
  /// Whether this is the player's character (type 107).
  bool IsPlayerObject() const;

  // --- Look target and turning ---
  void SetLookTarget(const XQVector3& position, float time);
  void ClearLookTarget();
  void ApplyLookTarget();
  void SetTurn(float turn) { m_turn = turn; }
  void ApplyTurn();

  // --- State tests ---
  bool IsOnFoot() const;
  bool IsHanging() const;
  bool IsOnLadder() const;
  bool IsOnRailing() const;
  bool IsSidestepping() const;
  bool IsAtBox() const;
  /// Holding a box (its looping type) while a push or pull failure plays.
  bool IsPlayingBoxFail() const;
  bool IsInAgileMode() const;
  /// Whether agile animation `index` plays.
  bool IsPlayingAgileAnimation(std::int32_t index) const;

  // --- The wall in front ---
  /// The working position's offset along the wall from its top-left
  /// corner.
  float GetOffsetAlongWall(const VerticalWallData& wall) const;
  bool IsWithinWall(float offset, float margin) const;
  bool IsWithinWallForSphere(float offset) const;
  /// Builds `wall` from `triangle`, with the box cell in front of it.
  void BuildVerticalWall(VerticalWallData& wall, const XQCollisionTriangle& triangle);
  /// Where and facing which way the character stands at the wall.
  void ComputeWallPlacement(const VerticalWallData& wall, XQVector3& position, XQVector3& direction,
                            float& heading) const;

  /// Builds the wall in front from the contacts' grab candidate; markup
  /// within 0.05 of the wall's ends keeps only barriers, stairs and
  /// non-floor marks.
  void CollectWallContacts() override;
  /// Run against a wall: a fast run straight into a vertical wall plays
  /// RUN_AGAINST_WALL.
  void OnSingleWallContact(SphereCollisionData& contact) override;
  /// Lets the linked object go, then the walking actor's.
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int nonLoopingPlayFlags) override;
  /// Ignored while holding a box.
  void SetRun() override;

  // --- Actions ---
  /// Climbs the ledge in front: to hanging at 2.5, with CLIMB05 to CLIMB20
  /// at 0.5 to 2.0; from hanging, up. Fatal for any other height. True when
  /// the climb reaches the top: false when nothing starts, and false for the
  /// climb to hanging, after which a walk under way goes on and climbs up.
  virtual bool GrabClimb();
  /// Drops over the edge in front: to hanging above 2.05, with DROP05 to
  /// DROP20 at 0.5 to 2.0; from hanging, down (or falls when the floor is
  /// not 2.5 below).
  virtual void HangDrop();
  /// Jumps from where the character stands at the wall.
  virtual void Jump();
  /// Mounts the ladder in front, from its bottom or its top.
  virtual void ClimbLadder();
  /// Leaves sidestepping.
  virtual void SidestepOff();
  /// Starts sidestepping with the back to the wall.
  virtual void SidestepTrigger();
  virtual void MountRailing();
  virtual void DismountRailing();
  /// Holds the box in front (asked every frame while held); the first
  /// call steps up to it.
  virtual void Grab();

  // --- The lasting modes ---
  /// The mode's own step by looping type; on foot the walking actor's.
  void UpdateLocomotion(float dt) override;
  /// Casts an 8 cm line across the wall at `heightOffset` along `direction`,
  /// collecting markup and rebuilding the wall from the nearest triangle;
  /// with any `mask` markup, reads what lies beyond both ends.
  void ProbeVerticalWall(float heightOffset, const XQVector3& direction, std::int32_t mask);
  void UpdateHanging(float dt);
  /// Toward the left end (x above cos 65 degrees) or the right end (below
  /// minus that): a whole cycle, a corner, or a shuffle to the corner.
  void ShimmyOnLedge(float x);
  void UpdateSidestep(float dt);
  void SidestepAlongWall(float x);
  void UpdateLadder();
  void UpdateRailing();
  /// Moves along the wall toward the shuffle target by at most `step`; at
  /// the target (within 0.02) the shuffle has arrived.
  void ShuffleAlongWall(float step);

  // --- What the character can do now ---
  virtual bool CanGrabClimb() const;
  virtual bool CanHangDrop() const;
  bool CanJump() const;
  bool CanMountRailing() const;
  bool CanSidestepTrigger() const;
  bool CanClimbLadder() const;
  bool CanDismountRailing() const;
  bool CanSidestepOff() const;
  /// Only the player grabs boxes: never a plain agile character (type 105),
  /// nor while another agile character stands at the box.
  bool CanGrab() const;
  /// The ledge ahead lies 2.5 above the feet (false while hanging).
  virtual bool IsLedgeAtHangHeight() const;
  /// The floor beyond the edge lies more than 2.05 below the feet (false
  /// while hanging).
  virtual bool IsDropDeep();

  /// Counters of actions possible at the end of the current move; each
  /// counts down every frame unless a move toward that action plays.
  void UpdateWillBeAbleCounters();
  /// At a box: lets go when the hold is not asked for, else pushes or
  /// pulls it as the request points.
  void UpdateBoxMode();
  /// Links `object` to bone `boneId`: it follows the bone along `direction`
  /// up to `targetDistance` from where it stands. Fatal when the model has
  /// no such bone (nothing is linked then).
  void LinkObject(XQObject* object, const XQVector3& direction, float targetDistance, std::int32_t boneId);
  /// Moves the linked object with its bone: never backward, never past the
  /// target distance; without a non-looping animation it is let go.
  void UpdateLinkedObject();
  /// Places the linked object at its target distance and lets it go.
  void UnlinkObject();
  /// The box climbed onto while CLIMB10 or CLIMB20 plays, else the
  /// linked object.
  XQObject* GetLinkedObject() const override;

  /// The hold action of a box, and the bone boxes are linked to.
  static constexpr std::int32_t kMoveHold = 4;
  static constexpr std::int32_t kBoxBone = 2630;

  /// The squared distance at which a path point counts as reached.
  static constexpr float kPathPointReachedSquared = 0.09f;
  /// The progress window: the least summed displacement within half a
  /// second.
  static constexpr float kProgressWindow = 0.5f;
  static constexpr float kProgressDistance = 0.1f;
  /// Seconds blocked ahead, and seconds of a stuck forced move, before
  /// giving up or placing the character.
  static constexpr float kBlockedTime = 0.2f;
  static constexpr float kForcedArrivalTime = 1.0f;
  /// How often a followed object's position is taken again.
  static constexpr float kFollowObjectInterval = 0.25f;

  XQCollisionUnitMathematicalLine* m_collisionLineSensor = nullptr;
  std::uint32_t m_hasForcedUngrab = 0;
  std::uint32_t m_forceUngrab = 0;
  std::int32_t m_collidingLedgeFlags = 0;
  VerticalWallData m_collidingVerticalWall;
  LedgeShuffleStatus m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_NONE;
  float m_shuffleTargetExtension = 0.0f;
  float m_shuffleCosAngleWhenTriggered = 0.0f;
  std::uint32_t m_traversingLedgeCorner = 0;
  XQObject* m_linkedObject = nullptr;
  XQVector3 m_linkedObjectDirection{0.0f, 0.0f, 0.0f};
  XQVector3 m_linkedObjectInitialPosition{0.0f, 0.0f, 0.0f};
  float m_linkedObjectInitialDistance = 0.0f;
  float m_linkedObjectTargetDistance = 0.0f;
  std::int32_t m_linkedObjectBoneIndex = -1;
  std::uint32_t m_mountedLadderFromTheBottom = 0;
  XQVector3 m_ladderTopRoutePoint{0.0f, 0.0f, 0.0f};
  XQVector3 m_ladderBottomRoutePoint{0.0f, 0.0f, 0.0f};
  std::uint8_t m_willBeAbleToClimb = 0;
  std::uint8_t m_willBeAbleToDrop = 0;
  std::uint8_t m_willBeAbleToExitSidestepMode = 0;
  std::uint8_t m_willBeAbleToDismountRailing = 0;
  std::int32_t m_collidingMarkupFlagsLedgeLeft = 0;
  std::int32_t m_collidingMarkupFlagsLedgeRight = 0;

  // Moving to positions.
  std::uint32_t m_moveToPosition = 0;
  XQVector3 m_pathFindPosition{0.0f, 0.0f, 0.0f};
  XQVector3 m_targetPosition{0.0f, 0.0f, 0.0f};
  XQVector3 m_objectIntPosition{0.0f, 0.0f, 0.0f};
  XQVector3 m_absPathDistanceTravelledInHalfSec{0.0f, 0.0f, 0.0f};
  float m_distTimer = 0.0f;
  std::uint32_t m_moveToPositionFlags = 0;
  XQVector3 m_lastPathPosition{0.0f, 0.0f, 0.0f};
  std::uint32_t m_isPathFindingForSave = 0;
  XQVector3 m_finalPositionWanted{0.0f, 0.0f, 0.0f};
  XQVector3 m_lastPosition{0.0f, 0.0f, 0.0f};
  XQVector3 m_pathEnd{0.0f, 0.0f, 0.0f};
  bool m_pathIgnoreCosting = false;
  std::unique_ptr<ZORPath> m_path;
  std::uint32_t m_blockedAhead = 0;
  float m_blockedTime = 0.0f;
  float m_maxDist2FromObject = 0.0f;
  XQLogicForChaptersForSetsObject* m_pPathfindToObject = nullptr;
  float m_pathFindObjectTimer = 0.0f;
  float m_forcedArrivalTimer = 0.0f;

  float m_actorHalfHeight = 0.925f;
  float m_turn = 0.0f;
  std::int32_t m_leftToeBoneIndex = -1;
  std::int32_t m_rightToeBoneIndex = -1;
  std::int32_t m_leftToeMarkupFlags = 0;
  std::int32_t m_rightToeMarkupFlags = 0;
  bool m_lookTargetPending = false;
  XQVector3 m_lookTargetPosition{0.0f, 0.0f, 0.0f};
  float m_lookTargetTime = 0.0f;

 private:
  bool ActorAgilePostLoadCallback(const XQSaveItemsReadContext& context);
  // Step 3 of the update: following the path or the straight move.
  void UpdatePathFollowing(float dt, bool& restorePanVector);
  // The looping type of the animator (on foot without one).
  std::uint32_t LoopingType() const;
  bool IsAnimatorBusy() const;
  // A move into hanging plays (climbing or dropping to hang).
  bool IsClimbingToHang() const;
  // On foot, on the floor, with any of `markup` this frame, not busy.
  bool CanActOnFoot(std::int32_t markup) const;
  // Whether the offset along the wall allows a hanging move (its ends
  // count only where the ledge goes on).
  bool PassesLedgeTest() const;
  // Plays agile animation `index` from `start` (none: where the character
  // is), moved by `displacement` (none: the animation's own travel).
  void PlayAgile(std::int32_t index, const XQMatrix4* start, const XQVector3* displacement = nullptr);
  // The character's constants (the defaults without its own).
  const ZORCharacterConstantsEntry& Constants() const;
  // The facing direction of a pan in degrees.
  static XQVector3 PanDirection(float degrees);
  // One step along the wall of a hanging or sidestepping mode.
  struct WallMoveStyle;
  void MoveAlongWall(float x, const WallMoveStyle& style);
  // The other agile character (the first of type 105), or null.
  ZORActorAgile* OtherAgileActor() const;
  // Whether the box move from the working position along `direction`
  // (facing axis `facing`) is blocked; `box` is the cell's top box.
  bool IsBoxMoveBlocked(const XQVector3& start, const XQVector3& direction, const XQVector3& partnerSpot,
                        const XQObject* box, bool ignoreBox);
  // The horizontal offset of the linking bone along the direction.
  bool BoneOffset(float& offset) const;
  void SetLooping(std::uint32_t type);
  // Where a climb of the wall ends (a box top when the cell has boxes).
  void ComputeClimbTarget(XQVector3& position, float& heading) const;
  // The drop below the edge in front: the depth (2.6 when no floor), the
  // markup met collected into `markup`.
  float ProbeDropDepth(const XQVector3& place, const XQVector3& direction, std::int32_t& markup);
  // The top of the wall's first box cell, and whether boxes stand on it.
  bool BoxCellTop(float& top, bool& boxesOnCell) const;
};

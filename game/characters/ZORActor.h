#pragma once
// The body of every walking character.

#include <cstdint>

#include "game/characters/ZORSimpleActor.h"
#include "xq/collision/XQCollisionTriangle.h"
#include "xq/maths/XQVector3.h"

class XQCollisionUnitMathematicalSphere;
class XQLogicObject;
class XQStateVariables;
class ZORObjectAnimatorActor;
class ZORObjectManagerForSets;
struct ZORCharacterConstantsEntry;

/// One wall contact of a frame.
struct SphereCollisionData {
  /// Not valid, contact point (0, 10000, 0), squared distance as given,
  /// not aligned.
  void Reset(float distanceSquared);
  /// The list "SphereCollisionData" (84 bytes).
  static XQSaveItems& GetSaveItems();

  std::uint32_t m_valid = 0;
  XQCollisionTriangle m_triangleCached;
  XQVector3 m_intersectingPointToClosestToCentre{0.0f, 10000.0f, 0.0f};
  float m_distanceOfPointToPlaneSquared = 0.0f;
  XQVector3 m_unitContactVector{0.0f, 0.0f, 0.0f};
  std::uint32_t m_directionAligned = 0;
};

/// Move actions of a frame's request.
inline constexpr std::int32_t ZOR_MOVE_NONE = 0;
inline constexpr std::int32_t ZOR_MOVE_CREEP = 1;
inline constexpr std::int32_t ZOR_MOVE_WALK = 2;
inline constexpr std::int32_t ZOR_MOVE_RUN = 3;

/// Markup flags of collision triangles read by the walking actor.
inline constexpr std::int32_t ZOR_MARKUP_CLIMB = 0x1 | 0x2;
inline constexpr std::int32_t ZOR_MARKUP_DROP = 0x4 | 0x80;
inline constexpr std::int32_t ZOR_MARKUP_BARRIER = 0x40;
inline constexpr std::int32_t ZOR_MARKUP_STAIRS = 0x200;
inline constexpr std::int32_t ZOR_MARKUP_NOT_FLOOR = 0x400;
inline constexpr std::int32_t ZOR_MARKUP_LADDER = 0x800;
inline constexpr std::int32_t ZOR_MARKUP_SHADOW_FLOOR = 0x20000;

/// A character that walks (object type 102): it turns requested moves
/// (creep, walk, run; one frame each) into speed along its facing, keeps to
/// the floor under its feet (falling with gravity 40 when there is none,
/// never more than 50 m), pushes out of walls with its collision sphere
/// (radius r1; r2 against barrier markup), climbs stairs and keeps out of
/// the player's way. The base of the agile actor and of the bird; the typed
/// actor logic objects make agile actors, a plain `ZORActor` is never made
/// by the game. Main thread only.
class ZORActor : public ZORSimpleActor {
 public:
  /// The two radii: the wall collision radius and the barrier radius.
  explicit ZORActor(float collisionSphereRadius = 0.4f, float barrierSphereRadius = 0.2f);
  ~ZORActor() override;

  /// The list "ZORActor" (parent "ZORSimpleActor"). A stair cycle distance
  /// not above 0 or not a number fails the read.
  XQSaveItems& GetSaveItems() override;
  /// Deletes the parts of the old model, makes the skeletal controller, the
  /// animator (named from the animation path, looping type 1) and the
  /// router, finds the head bones, the model's radius and the character's
  /// constants, and writes the viseme weights to the facial channels.
  void SetModel(XQModel* model) override;
  int RemoveModel() override;
  /// Adds the collision sphere level: one sphere r1 above the feet, of
  /// radius r1 + 0.1.
  void SetCollisionModel(XQCollisionModel* model) override;
  void RemoveCollisionModel() override;
  /// Takes position and heading from the matrix; the motion stops.
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;
  void Update(float dt) override;
  void Deactivate() override;
  bool GetBoundingSphere(XQSphere& out) override;

  float GetDisplayPan() const override { return m_displayPan; }
  float GetTargetPan() const override { return m_targetPan; }
  float GetMoveAnimationRate(bool slow) const override;
  bool IsPlayingIdle() const override;

  /// Reads the two collision radii of the logic object's character from
  /// its state variables: "colli_sphere_radius" (0.4 when it has none) and
  /// "colli_sphere_radius_for_barriers" (0.2).
  static void GetActorCollisionSphereRadii(const XQLogicObject& logicObject, XQStateVariables& variables,
                                           float& collisionSphereRadius, float& barrierSphereRadius);

  /// With engine animations off the framework's play (play flags 0).
  /// Otherwise the motion and the route stop, the looping type becomes on
  /// foot (unless the one-shot keep flag was set: it clears) and the
  /// framework plays the animation.
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int playFlags) override;

  // --- Pose and idle switches (each asserts "m_objectAnimator") ---
  /// The animator stands in `name`'s pose instead of STAND.
  void UseOverriddenPose(const char* name);
  /// Back to STAND (fatal while an animation plays).
  void UseDefaultPose();
  /// The name of the animator's non-looping play (null: none).
  const char* GetCurrentAnimationName() const;
  void EnableIdleAnimations(bool on);
  void SetEngineAnimsEnabled(bool on);
  void ResetIdleInactiveTime();

  /// No non-looping animation, a looping type with none of the bits of on
  /// foot, stairs, creeping and box, and markup met this frame.
  bool CanQueryAgileActions() const;
  /// The box (type 108) whose triangle is the floor under the feet, or null.
  virtual XQObject* GetLinkedObject() const;

  // --- Moves (one frame each) ---
  void SetPan(float pan, bool forcingAnimate);
  void RequestMove(float scalar, float autoTime);
  void SetCreep() { m_moveAction = ZOR_MOVE_CREEP; }
  void SetWalk() { m_moveAction = ZOR_MOVE_WALK; }
  virtual void SetRun();
  /// Velocity, speed, auto-move time and move action to 0.
  virtual void ClearMoveRequest();
  /// Whether a move is requested for this frame.
  bool IsMoveRequested() const { return m_moveAction != ZOR_MOVE_NONE; }
  virtual bool TryPlayRunStop();

  /// A non-looping animation plays or the looping type is none of 1, 2, 4
  /// (or the busy flag is forced).
  virtual bool IsBusy() const;
  /// Forces the busy answer (scripted stand-ins and tests).
  void SetBusy(bool busy) { m_isBusy = busy; }
  bool IsOnStairs() const;
  bool IsOnShadowFloor() const;
  std::int32_t GetFloorSurface() const;
  float GetCollisionSphereRadius() const { return m_collisionSphereRadius; }
  float GetBarrierSphereRadius() const { return m_barrierSphereRadius; }
  void SetReactToPlayer(bool on) { m_reactToPlayer = on ? 1u : 0u; }
  ZORObjectAnimatorActor* GetActorAnimator() const;
  /// The router `SetModel` gives the actor: a `ZORRouterActor`.
  virtual XQRouter* CreateRouter();
  const ZORCharacterConstantsEntry* GetCharacterConstants() const { return m_characterConstants; }
  void SetCharacterConstants(const ZORCharacterConstantsEntry* constants) {
    m_characterConstants = constants;
  }
  void SetAnimationPath(const char* path);
  const char* GetAnimationPath() const { return m_hasAnimationPath ? m_animationPath : nullptr; }

  // --- Locomotion steps ---
  virtual float UpdateMovement(float dt);
  virtual void ApplyWorkingTransform();
  virtual float ProbeFloorHeight(float up, float down);
  virtual void ResolveWallCollisions();
  virtual bool UpdateLegIK(float /*dt*/) { return false; }
  virtual void UpdateLocomotion(float dt);
  virtual void CollectWallContacts();
  virtual std::int32_t GetContactMarkupFlags(const XQCollisionTriangle& triangle, float facingCosine,
                                             float aligned);
  virtual bool IsCollidableTriangle(const XQCollisionTriangle& triangle) const;
  virtual void OnSingleWallContact(SphereCollisionData& /*contact*/) {}
  virtual void ReactToPlayer();
  virtual bool AreFeetPlanted() const { return false; }
  /// Makes the object animator `SetModel` names: the walking animator here
  /// (asserts "m_objectAnimator"); agile actors and birds make theirs.
  virtual void CreateObjectAnimator();
  void UpdateTurning(float dt);
  void UpdateStairs();
  /// The object's local transform keeps its rotation and takes the working
  /// position (the framework's setter, not the actor's, which resets the
  /// move).
  void SetTransformPosition() { XQObject::SetLocalPosition(m_workingPosition, 0); }

  float m_collisionSphereRadius;
  float m_barrierSphereRadius;
  float m_collisionSphereRadiusSquared;
  float m_barrierSphereRadiusSquared;
  XQObject* m_collidingMarkupObject = nullptr;
  SphereCollisionData m_mostOffensiveWallCollisions[2];
  XQCollisionUnitMathematicalSphere* m_collisionSphere = nullptr;
  XQVector3 m_workingPosition{0.0f, 0.0f, 0.0f};
  float m_targetPan = 0.0f;
  XQVector3 m_targetPanVector{0.0f, 0.0f, 1.0f};
  float m_displayPan = 0.0f;
  XQVector3 m_velocity{0.0f, 0.0f, 0.0f};
  std::uint32_t m_inContactWithFloor = 1;
  float m_floorContactY = 0.0f;
  float m_prevFloorContactY = 0.0f;
  std::uint32_t m_inContactWithWall = 0;
  std::uint32_t m_playerContactCount = 0;
  std::uint32_t m_moveTypeRequested = 0;
  std::int32_t m_moveAction = ZOR_MOVE_NONE;
  std::int32_t m_lastMoveAction = ZOR_MOVE_NONE;
  float m_moveScalar = 0.0f;
  float m_moveAutoTime = 0.0f;
  float m_currentSpeed = 0.0f;
  float m_stairPositionModulus = 0.0f;
  float m_stairCycleDistance = 0.6f;
  float m_spineAdjustRoll = 0.0f;
  XQCollisionTriangle m_floorTriangle;
  std::uint32_t m_fixedToFloor = 0;
  XQCollisionTriangle m_climbMarkupTriangle;
  XQCollisionTriangle m_dropMarkupTriangle;
  std::int32_t m_collidingMarkupFlags = 0;
  std::uint32_t m_forcingPanAnimate = 0;
  float m_modelBoundingSphereRadius = 0.0f;
  std::uint32_t m_maintainAnimLoopingStateForNextAnim = 0;
  std::uint32_t m_reactToPlayer = 0;
  std::uint32_t m_inScene = 0;
  const ZORCharacterConstantsEntry* m_characterConstants = nullptr;

 protected:
  /// The game's object manager the actor is registered with, or null.
  ZORObjectManagerForSets* GetSetObjects() const;
  /// The walking, creeping or running top speed of the character.
  float TopSpeedWalking() const;
  float TopSpeedFor(std::int32_t action) const;
  /// The line query of the floor probes: the smallest fraction at which a
  /// kept triangle's plane meets the segment (1 when none).
  float CastCollisionLine(const XQVector3& start, const XQVector3& end, std::int32_t& markup,
                          bool (*filter)(const XQVector3&, std::int32_t), XQCollisionTriangle* nearest,
                          bool skipNotFloor);
  /// Collects the wall contacts of the sphere into `best`. With `grab`,
  /// also the triangle the character could act on (climb, drop, ladder,
  /// railing, sidestep, grab markup); true when there is one.
  bool CollectSphereContacts(SphereCollisionData& best, const XQVector3* ignoreNormal,
                             XQCollisionTriangle* grab = nullptr);
  void PushOutOfContact(const SphereCollisionData& contact);
  /// The facing axis (the local transform's at row).
  XQVector3 FacingAxis() const;
  /// Position (the look bone's, else the transform's) used between actors.
  XQVector3 ReferencePosition() const;

  bool m_isBusy = false;

  /// The reset of construction (and of the agile actor's resets): position,
  /// pans, head look and velocity to 0; with an animator, both controllers
  /// drop their animations and the looping type goes through none to on
  /// foot.
  void ResetMotion();

 private:
  // The animator, or the assertion "m_objectAnimator" and null.
  ZORObjectAnimatorActor* CheckedAnimator() const;
  bool CheckLoadedFields(const XQSaveItemsReadContext& context);
  // The facial controller's weights on the model and the second model
  // again (over what the pose or the head look left), and the model
  // brought up to date.
  void ReapplyFace();
  char m_animationPath[1024] = {};
  bool m_hasAnimationPath = false;
};

#pragma once
// The player character.

#include <cstdint>
#include <vector>

#include "game/characters/ZORActorAgile.h"

class XQCollisionUnitMathematicalSphere;
class XQInput;
class XQRouter;
class ZORPointInteractMap;

/// Object type of the player character.
inline constexpr std::int32_t ZOR_TYPE_AGILE_PLAYER = 107;

/// Activities of `ZORActorAgilePlayer::SetActivityDefinitionMask`.
inline constexpr std::uint32_t ZOR_ACTIVITY_AT_BOX = 0x1;
inline constexpr std::uint32_t ZOR_ACTIVITY_CLIMBING = 0x2;
inline constexpr std::uint32_t ZOR_ACTIVITY_DROPPING = 0x4;
inline constexpr std::uint32_t ZOR_ACTIVITY_HANGING = 0x8;
inline constexpr std::uint32_t ZOR_ACTIVITY_JUMPING = 0x10;
inline constexpr std::uint32_t ZOR_ACTIVITY_ON_LADDER = 0x20;
inline constexpr std::uint32_t ZOR_ACTIVITY_ON_RAILING = 0x40;
inline constexpr std::uint32_t ZOR_ACTIVITY_SIDESTEPPING = 0x80;
inline constexpr std::uint32_t ZOR_ACTIVITY_RUNNING = 0x100;
inline constexpr std::uint32_t ZOR_ACTIVITY_CREEPING = 0x200;

/// The player model's leg bones.
inline constexpr std::int32_t ZOR_BONE_LEFT_UPPER_LEG = 4000;
inline constexpr std::int32_t ZOR_BONE_LEFT_LOWER_LEG = 4300;
inline constexpr std::int32_t ZOR_BONE_LEFT_FOOT = 4600;
inline constexpr std::int32_t ZOR_BONE_RIGHT_UPPER_LEG = 3000;
inline constexpr std::int32_t ZOR_BONE_RIGHT_LOWER_LEG = 3300;
inline constexpr std::int32_t ZOR_BONE_RIGHT_FOOT = 3600;

/// The agile character the player controls (object type 107): steered by
/// the input controller's move amount and heading every frame, with run and
/// creep permissions, an action to take on arriving at a clicked place, and
/// the set of activities that count as active. Its routes never climb or
/// drop by themselves. Main thread only.
class ZORActorAgilePlayer : public ZORActorAgile {
 public:
  /// The action taken on arriving where the player clicked.
  enum PathEvent : std::int32_t {
    ZOR_PATH_EVENT_NONE = 0,
    ZOR_PATH_EVENT_GRAB = 1,
    ZOR_PATH_EVENT_MOUNT_RAILING = 2,
  };

  /// Height of the collision sphere stack above the feet.
  static constexpr float kSphereStackHeight = 1.85f;

  /// A player with `sphereCount` collision spheres (below 1: 3, the count
  /// without the state variable, with a line to the debug output).
  explicit ZORActorAgilePlayer(std::int32_t sphereCount = 3, float collisionSphereRadius = 0.4f,
                               float barrierSphereRadius = 0.2f);

  /// The agile character's model, which must have the three left leg bones
  /// (a missing one is fatal); the foot height offset is the left foot
  /// bone's height in the model.
  void SetModel(XQModel* model) override;
  /// The list "ZORActorAgilePlayer" (after the agile character's): eight
  /// 4-byte items, the route-end callback saved as 1 (set) or 0.
  XQSaveItems& GetSaveItems() override;

  /// Attaches the model with a level of the player's spheres (the first is
  /// the character's collision sphere) and its line sensor.
  void SetCollisionModel(XQCollisionModel* model) override;
  void RemoveCollisionModel() override;
  /// Stacks the spheres evenly from the feet to `height`: sphere i at
  /// (0, r + i * (height - 2r) / (n - 1), 0) with radius r + 0.1, r the
  /// collision radius; a single sphere sits at (0, r, 0).
  void PlaceCollisionSpheres(float height);

  /// The input controller's move amount and move heading (not owned; null:
  /// no keyboard steering).
  void SetMovementInputs(XQInput* moveAmount, XQInput* moveHeading);

  /// Keyboard steering, then the agile character's update. While a router
  /// moves the player no input is read; while a move type is requested
  /// (a ladder) the amount is the signed axis; else a held direction key
  /// cancels a planned path and moves the player towards the heading (or
  /// turns by `m_turn` when steering relative to the character), and no key
  /// stops the turn where the display pan is.
  void Update(float dt) override;

  /// A plain actor router: the player's routes never climb or drop.
  XQRouter* CreateRouter() override;
  /// The player does not step aside for itself.
  void ReactToPlayer() override {}

  /// The activities that count as active (0: never active).
  void SetActivityDefinitionMask(std::uint32_t mask) { m_activityDefinitionMask = mask; }
  /// Whether any activity of the mask is under way.
  bool IsActivityActive() const;

  void SetPathEvent(PathEvent event) { m_pathEvent = event; }
  void ClearPathEvent() override { m_pathEvent = ZOR_PATH_EVENT_NONE; }
  bool IsGrabPathEvent() override { return m_pathEvent == ZOR_PATH_EVENT_GRAB; }
  /// The markup flags of the surface last under the cursor.
  virtual std::int32_t GetWallFlags() const { return m_wallFlags; }
  void SetWallFlags(std::int32_t flags) { m_wallFlags = flags; }

  /// The player shrugs (a click found nowhere to go): on foot or creeping
  /// and not busy, the player's "shrug" animation plays when its file
  /// exists.
  void Shrug() override;

  /// The point interact map to tell when the walk under way ends (null:
  /// none).
  void SetRouteEndedCallback(ZORPointInteractMap* map) { m_callback = map; }
  ZORPointInteractMap* GetRouteEndedCallback() const { return m_callback; }
  /// Tells the callback that the walk ended, once.
  void NotifyRouteEnded() override;

  /// Starts the agile action the place walked to needs (climb, drop, jump,
  /// ladder, sidestep, leaving sidestep or a railing) or the one chosen
  /// from the action menu on arrival; nonzero stops the walk.
  std::int32_t CheckAutoAgileAction(const XQVector3& target) override;
  /// Whether a move from `a` to `b` crosses the wall in front (x and z
  /// only): `margin` widens it by 0.15 either side; a nonzero `maxAngle`
  /// refuses moves more than that many degrees from head-on.
  bool CrossesCollidingWall(const XQVector3& a, const XQVector3& b, bool margin, float maxAngle) const;

  /// The character's own floor probe; with both feet planted the height
  /// follows the lower foot's floor by at most 4 m/s.
  float ProbeFloorHeight(float up, float down) override;
  bool AreFeetPlanted() const override { return m_bothFeetPlanted != 0; }

  /// Foot placement on uneven floors, every frame: allowed while the player
  /// stands still, not busy and not in a pose, on markup that asks for it
  /// (0x200 touched, or 0x400 under a foot); the weight follows at 4 a
  /// second, and each leg is bent so that its foot reaches its floor. True
  /// when it was allowed (the model is updated again then).
  bool UpdateLegIK(float dt) override;
  /// A vertical line from 0.5 above to 0.5 below the middle of the foot and
  /// toe bones: the floor's height (the middle's without a hit), its markup
  /// and the hit's fraction (1: none).
  float ProbeFootFloor(std::int32_t footBone, std::int32_t toeBoneIndex, std::int32_t& markup,
                       float& fraction);
  /// Bends one leg (`side` 0 left, 1 right) so that its ankle moves towards
  /// `targetHeight` by at most 4 m/s, and hands its three bones' rotations
  /// to the model with the IK weight. A leg too short to solve (a joint on
  /// top of another) gets its overrides with weight 0.
  void SolveLeg(std::int32_t upperBone, std::int32_t lowerBone, std::int32_t footBone, float targetHeight,
                float dt, std::int32_t side);
  /// The knee of a two-bone leg with upper length a and lower length b
  /// whose hip and ankle are c apart: its distance x along the hip-to-ankle
  /// axis (0..a) and h from it; false when the ankle is out of reach
  /// (x not strictly between 0 and a) or c is not above 0.
  static bool SolveKnee(float a, float b, float c, float& x, float& h);

  std::int32_t m_sphereCount = 3;
  /// The spheres (the collision level owns them).
  std::vector<XQCollisionUnitMathematicalSphere*> m_collisionSphereArray;
  XQInput* m_moveAmountInput = nullptr;
  XQInput* m_moveHeadingInput = nullptr;
  /// Whether the player may run and creep (set by the scripts).
  std::uint32_t m_canrun = 1;
  std::uint32_t m_cancreep = 0;
  /// Movement input steers relative to the character.
  std::uint32_t m_characterRelativeMove = 0;
  std::uint32_t m_activityDefinitionMask = 0;
  PathEvent m_pathEvent = ZOR_PATH_EVENT_NONE;
  std::int32_t m_wallFlags = 0;
  ZORPointInteractMap* m_callback = nullptr;
  // Leg IK.
  std::uint32_t m_permitLegIK = 0;
  std::uint32_t m_bothFeetPlanted = 0;
  float m_legIKWeight = 0.0f;
  float m_footHeightOffset = 0.0f;
  float m_lowestFootFloorY = 0.0f;
  /// Each foot's floor height this frame, and the ankle height each leg
  /// moves towards it (left, right).
  float m_footFloorY[2] = {0.0f, 0.0f};
  float m_ankleY[2] = {0.0f, 0.0f};
  bool m_ankleYSet[2] = {false, false};

 private:
  std::uint32_t GetCallbackSet() { return m_callback ? 1u : 0u; }
  void SetCallbackSet(std::uint32_t set);
};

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

 private:
  std::uint32_t GetCallbackSet() { return m_callback ? 1u : 0u; }
  void SetCallbackSet(std::uint32_t set);
};

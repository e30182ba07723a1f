#pragma once
// The player character.

#include <cstdint>

#include "game/characters/ZORActorAgile.h"

class XQInput;
class XQRouter;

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

  explicit ZORActorAgilePlayer(float collisionSphereRadius = 0.4f, float barrierSphereRadius = 0.2f);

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

  /// The player shrugs: a click found nowhere to go.
  void Shrug() override {}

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
};

#pragma once
// The partner's watcher.

#include <cstdint>

#include "game/characters/ZORAIBase.h"

class ZORLogicObjectActorPartner;

/// The partner's modes, the values of its "logic_mode" (its scripts set
/// them too).
enum ZORPartnerMode : std::int32_t {
  ZOR_PARTNER_MODE_WAIT = 0,
  ZOR_PARTNER_MODE_FOLLOW = 1,
  ZOR_PARTNER_MODE_STAY = 2,
  ZOR_PARTNER_MODE_RUN = 3,
  ZOR_PARTNER_MODE_SCRIPTED = 4,
  ZOR_PARTNER_MODE_WAIT_FOR_PLAYER = 5,
};

/// The partner's watcher: every logic frame it decides from the player's
/// distance and doings whether the partner waits, follows, runs, stays or
/// waits for the player, and writes it into the partner's "logic_mode" for
/// the partner's scripts. It keeps no state of its own. Owned by the game
/// logic and made afresh for every game. Main thread only.
class ZORAIPartnerLogicWatcher : public ZORAIBase {
 public:
  explicit ZORAIPartnerLogicWatcher(ZORLogic* logicModule) : ZORAIBase(logicModule) {}

  /// The partner's decision of this frame (reads "logic_mode",
  /// "trigger_follow_distance", "scene_status", and in some modes
  /// "stop_distance" and "trigger_run_distance"; distances compared
  /// squared and strictly). Without a player, or either body, nothing.
  void Update(ZORLogicObjectActorPartner* partner);
};

#pragma once
// The typed part of the player character (object type 0x1F000B).

#include <cstdint>

#include "game/logic/ZORLogicObjectActor.h"
#include "game/logic/ZORPlayerLogicMode.h"

/// The typed part of the player character: its body is the agile player,
/// and it keeps the player's interaction mode.
class ZORLogicObjectActorPlayer : public ZORLogicObjectActor {
 public:
  explicit ZORLogicObjectActorPlayer(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorAgilePlayer` (asserts
  /// "ptrActorObject").
  void CreateGraphicObject() override;

  std::int32_t GetPlayerLogicMode() const { return m_logicMode; }
  /// Asserts "logicMode < ZOR_PLAYER_MODE_NUM_MODES" (compared unsigned, so
  /// a negative mode fails too); a refused mode is not stored.
  void SetPlayerLogicMode(std::int32_t logicMode);

  /// The player's script routine (`r_logic_player`): the player is driven
  /// by the game's player modes, so the routine never finishes (2).
  int RunLogicRoutine() { return 2; }

 private:
  std::int32_t m_logicMode = ZOR_PLAYER_MODE_FREE_ROAMING;
};

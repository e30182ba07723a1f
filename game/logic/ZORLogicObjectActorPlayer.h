#pragma once
// The typed part of the player character (object type 0x1F000B).

#include <cstdint>

#include "game/logic/ZORLogicObjectActor.h"
#include "game/logic/ZORPlayerLogicMode.h"

struct XQSaveItemsReadContext;
class XQVector3;
class ZORLogicObject;

/// The typed part of the player character: its body is the agile player,
/// steered by the input controller; it keeps the player's interaction mode,
/// fills the active interact map with the objects the player could use
/// every 0.1 s of logic time, and feeds the history maker.
class ZORLogicObjectActorPlayer : public ZORLogicObjectActor {
 public:
  explicit ZORLogicObjectActorPlayer(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectActor(ptrOwnerLogicObject) {}

  /// The list "ZORLogicObjectActorPlayer" (after the actor's): the mode,
  /// the next scan time relative to the logic clock, and a load check that
  /// refuses a mode outside 1..10.
  XQSaveItems& GetSaveItems() override;
  /// The interaction scan, the history maker, then the actor's per-frame
  /// work.
  void PerFrame() override;
  /// Makes a `ZORActorAgilePlayer` with "num_colli_spheres" spheres (3
  /// without the variable) and the object's radii (asserts
  /// "ptrPlayerObject"), hands it the input controller's move amount and
  /// angle, and gives it the animation folder (the section's first).
  void CreateGraphicObject() override;

  std::int32_t GetPlayerLogicMode() const { return m_logicMode; }
  /// Asserts "logicMode < ZOR_PLAYER_MODE_NUM_MODES" (compared unsigned, so
  /// a negative mode fails too); a refused mode is not stored. Then the
  /// interaction scan.
  void SetPlayerLogicMode(std::int32_t logicMode);

  /// The player's script routine (`r_logic_player`): the player is driven
  /// by the game's player modes, so the routine never finishes (2).
  int RunLogicRoutine() { return 2; }

  /// The interaction scan: at most every 0.1 s of logic time, and only in a
  /// logic frame in which the game processes ran, the active interact map
  /// is emptied and refilled with the positioned objects active in the set
  /// (none in the PDA, manuscript and city map modes; in the indisposed mode
  /// the button map takes only objects whose "is_interactable_always" is
  /// true).
  void UpdateInteractables();
  /// Adds `object` to the button map when the point half a unit ahead of the
  /// player is within its interaction height, distance and angle. The first
  /// object passing, or the previously selected one `previous`, is
  /// selected; none after the previous one is.
  void TryAddButtonMapCandidate(ZORLogicObject& object, bool& found, const char* previous);
  /// Adds `object` to the point map, not selected.
  void AddPointMapCandidate(ZORLogicObject& object);
  /// Where the player looks and walks to use `object`, and the look offset:
  /// a character's head (bone 5000, offset 0.3; bone 7000, offset -1.5 for
  /// type 101; its place for type 106), else the object's place.
  static void GetInteractPosition(XQVector3& position, float& offset, ZORLogicObject& object);

  float GetNextInteractUpdateTime() const { return m_nextInteractUpdateTime; }

 private:
  bool CheckLoadedMode(const XQSaveItemsReadContext& context);

  std::int32_t m_logicMode = ZOR_PLAYER_MODE_FREE_ROAMING;
  float m_nextInteractUpdateTime = 0.0f;
};

#pragma once
// The game's handler of the characters' animation events.

#include <array>
#include <cstdint>

#include "engine/core/QyNodePtrArray.h"
#include "engine/scene/QyNavMeshMessageHandler.h"

class QySgNode;
class XQLogicObjectBase;

/// The game's handler of the message set "NAV_CHARACTER_EVENTS" (footsteps,
/// landings, grunts and the like): the engine's handler, playing each
/// event's sound "<character>_<event>_<floor material>" at the character,
/// with the floor material the character stands on rather than the engine's
/// test material. Finished instances are reused per event and floor
/// material: materials 0..14 in the engine's pools of the navigation-mesh
/// manager, material 15 ("LEAVES") in a cache the handler keeps itself. The
/// game application makes one at start-up and puts it in the place of the
/// engine's own while it lives. Main thread only.
class JOVQyNavMeshHandler : public QyNavMeshMessageHandler {
 public:
  /// The events, by position in the table.
  static constexpr std::uint32_t kEventCount = EVENT_COUNT;
  /// The floor materials the game names.
  static constexpr std::uint32_t kMaterialCount = 16;

  /// Names the handler and fills its table.
  JOVQyNavMeshHandler();
  ~JOVQyNavMeshHandler() override;

  /// Floor material `index` ("GENERIC" .. "LEAVES"); null beyond 15.
  static const char* GetMaterialName(std::uint32_t index);
  /// The cache of (event position, material): the engine's for 0..14, the
  /// handler's own for 15; null outside the table or without the engine's
  /// navigation-mesh manager.
  QyNodePtrArray* GetCache(std::uint32_t event, std::uint32_t material);

 protected:
  /// The character's walking typed object (type bits 0x40000): the owner of
  /// the first entity with framework user data on the way up from the
  /// message's node through transform nodes; none when there is none.
  static XQLogicObjectBase* FindCharacter(QySgNode* target);
  /// Finds the character of the message's node and the floor material its
  /// typed actor reports (0, "GENERIC", for a walking object that is no
  /// actor); false without a character.
  virtual bool FindFloorMaterial(QySgNode* target, std::int32_t& material);
  /// The cache of the event and of the floor under the character, and that
  /// floor's name; false without a character or for a floor material beyond
  /// 15 (logged once).
  bool FindPool(QySgNode& target, std::uint32_t position, QyNodePtrArray*& pool,
                const char*& materialName) override;

 private:
  std::array<QyNodePtrArray, kEventCount> m_leavesCache;
  bool m_badMaterialReported = false;
};

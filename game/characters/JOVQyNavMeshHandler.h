#pragma once
// The game's handler of the characters' animation events.

#include <array>
#include <cstdint>

#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QyNodePtrArray.h"

class QySgNode;
class XQLogicObjectBase;

/// The engine message handler of the message set "NAV_CHARACTER_EVENTS"
/// (footsteps, landings, grunts and the like). Each event plays, at the
/// character, the engine sound "<character>_<event>_<floor material>",
/// reusing finished instances cached per event and floor material: materials
/// 0..14 in the engine's cache of the navigation-mesh manager, material 15
/// ("LEAVES") in a cache the handler keeps itself. The game application
/// makes one at start-up. Main thread only.
class JOVQyNavMeshHandler : public QyMessageHandlerBase {
 public:
  /// The events, by position in the table.
  static constexpr std::uint32_t kEventCount = 11;
  /// The floor materials the game names.
  static constexpr std::uint32_t kMaterialCount = 16;

  /// Names the handler and fills its table.
  JOVQyNavMeshHandler();
  ~JOVQyNavMeshHandler() override;

  /// Plays the event's sound (see the class comment). Nothing while the
  /// engine audio is off, for a position beyond the table, without a
  /// character, for a floor material beyond 15 (logged once) or without a
  /// sound definition of the name.
  void Handle(const QyMessage& message) override;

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

 private:
  std::array<QyNodePtrArray, kEventCount> m_leavesCache;
  bool m_badMaterialReported = false;
};

#pragma once
// Plays the sounds of character animation events.

#include <cstdint>

#include "engine/core/QyMessageHandlerBase.h"

class QyNavMeshManager;
class QyNodePtrArray;
class QySgNode;

/// The handler of the message set "NAV_CHARACTER_EVENTS": footsteps,
/// landings, grunts and the like, delivered to character nodes. Its table,
/// by position: "INVALID" 0, "FOOTDOWN" 1, "LAND" 3, "GRUNT" 4,
/// "LADDER_FOOTDOWN" 5, "SHIMMY_HANDDOWN" 6, "SIDESTEP" 7, "JUMP" 8,
/// "OBSTICLE" 9, "STUMBLE" 10, "FALLOVER" 11.
///
/// An event plays, at the character (the target's nearest entity ancestor),
/// the sound definition named "<character>_<event>_<ground material>",
/// reusing an idle instance from the pool of that event and material before
/// it makes a new one. The engine's handler takes the navigation-mesh
/// manager's test material and pools; a game's handler derives from it and
/// chooses the material and pool of each character (`FindPool`). The manager
/// lists one handler of the set at a time (`QyNavMeshManager::
/// SetCharacterEventHandler`). Main thread only.
class QyNavMeshMessageHandler : public QyMessageHandlerBase {
 public:
  /// Number of entries of the message table.
  static constexpr std::uint32_t EVENT_COUNT = 11;

  /// The named table; the pools and test material of `manager` (none: the
  /// engine's handler plays nothing).
  explicit QyNavMeshMessageHandler(QyNavMeshManager* manager);

  /// One character event (see the source for the steps). Nothing plays
  /// while the audio manager is disabled, for a position beyond the table,
  /// without a target or an entity above it, without a pool (`FindPool`)
  /// or without a sound definition of the name.
  void Handle(const QyMessage& message) override;

  /// The event name at a table position; null beyond the table.
  static const char* GetEventName(std::uint32_t position);

 protected:
  /// The pool of sounds of the event at `position` for the character of
  /// `target`, and the name of the material its sound is named after; false
  /// when nothing may play. The engine's: the manager's pool of its test
  /// material (a test material beyond the ground materials is logged once).
  virtual bool FindPool(QySgNode& target, std::uint32_t position, QyNodePtrArray*& pool,
                        const char*& materialName);

 private:
  QyNavMeshManager* m_pManager;
  bool m_bBadMaterialReported = false;
};

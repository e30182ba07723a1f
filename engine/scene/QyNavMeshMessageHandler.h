#pragma once
// Plays the sounds of character animation events.

#include <cstdint>

#include "engine/core/QyMessageHandlerBase.h"

class QyNavMeshManager;

/// The handler of the message set "NAV_CHARACTER_EVENTS": footsteps,
/// landings, grunts and the like, delivered to character nodes. Its table,
/// by position: "INVALID" 0, "FOOTDOWN" 1, "LAND" 3, "GRUNT" 4,
/// "LADDER_FOOTDOWN" 5, "SHIMMY_HANDDOWN" 6, "SIDESTEP" 7, "JUMP" 8,
/// "OBSTICLE" 9, "STUMBLE" 10, "FALLOVER" 11.
///
/// An event plays, at the character (the target's nearest entity ancestor),
/// the sound definition named "<character>_<event>_<ground material>",
/// reusing an idle instance from the manager's pool of that event and
/// material before it makes a new one. Main thread only.
class QyNavMeshMessageHandler : public QyMessageHandlerBase {
 public:
  /// Number of entries of the message table.
  static constexpr std::uint32_t EVENT_COUNT = 11;

  /// The named table, owned by `manager`.
  explicit QyNavMeshMessageHandler(QyNavMeshManager* manager);

  /// One character event (see the source for the steps). Nothing plays
  /// while the audio manager is disabled, for a position beyond the table,
  /// without a target or an entity above it, for a test material beyond the
  /// ground materials (logged once) or without a sound definition of the
  /// name.
  void Handle(const QyMessage& message) override;

 private:
  QyNavMeshManager* m_pManager;
  bool m_bBadMaterialReported = false;
};

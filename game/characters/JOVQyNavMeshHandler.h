#pragma once
// The game's handler of the characters' animation events.

#include <cstdint>

#include "engine/core/QyMessageHandlerBase.h"

/// The engine message handler of the message set "NAV_CHARACTER_EVENTS"
/// (footsteps, landings, grunts and the like), with its table of event
/// names. The game application makes one at start-up. Playing the event's
/// sound at the character comes with the character sounds. Main thread
/// only.
class JOVQyNavMeshHandler : public QyMessageHandlerBase {
 public:
  /// The events, by position in the table.
  static constexpr std::uint32_t kEventCount = 11;

  /// Names the handler and fills its table.
  JOVQyNavMeshHandler();
};

#pragma once
// The player's script event.

#include "xq/logic/XQScriptEvent.h"

/// The one script event the player's interactions raise, on the framework's
/// script event; the interaction interface fills in what happened. The first
/// game logic object of a run adds it to the logic core's events.
class ZORPlayerScriptEvent : public XQScriptEvent {
 public:
  /// The game's one player script event.
  static ZORPlayerScriptEvent& Instance();
};

#pragma once
// The player character.

#include "game/characters/ZORActorAgile.h"

/// The agile character the player controls. Main thread only.
class ZORActorAgilePlayer : public ZORActorAgile {
 public:
  ZORActorAgilePlayer() = default;

  /// The player shrugs: a click found nowhere to go.
  void Shrug() override {}

  /// Whether the player may run and creep (set by the scripts).
  bool m_canrun = true;
  bool m_cancreep = true;
};

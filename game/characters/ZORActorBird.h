#pragma once
// A bird.

#include "game/characters/ZORActor.h"

/// A bird of the set, made by the bird's typed logic object. Main thread only.
class ZORActorBird : public ZORActor {
 public:
  ZORActorBird() = default;
};

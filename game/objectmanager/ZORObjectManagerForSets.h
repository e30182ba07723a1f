#pragma once
// The game's object manager for sets.

#include "xq/objectmanager/XQObjectManagerForSets.h"

/// The game's object manager: the framework's set objects, which the game
/// application owns and hands to its logic. So far it adds nothing to the
/// framework's manager; the game's drawing and updating of a set come with
/// it. Main thread only.
class ZORObjectManagerForSets : public XQObjectManagerForSets {
 public:
  ZORObjectManagerForSets() = default;
};

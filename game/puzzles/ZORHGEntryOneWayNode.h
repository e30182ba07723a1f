#pragma once
// A hacking cell that passes beams one way only.

#include "game/puzzles/ZORHackingGridEntry.h"

/// A one-way gate facing o: a beam moving o passes, any other stops. Its
/// arrow turns over an upright second picture. Fixed in play.
class ZORHGEntryOneWayNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryOneWayNode(ZORHackingGrid* grid)
      : ZORHackingGridEntry(grid, ONE_WAY, "hacking_oneway_arrow", "hacking_oneway") {}
  void OnBeam(ZORHackingRotation& beam) override {
    if (beam.Get() != GetRotation().Get()) beam.Clear();
  }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
};

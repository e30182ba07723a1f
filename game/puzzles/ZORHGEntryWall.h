#pragma once
// A hacking cell that stops every beam.

#include "game/puzzles/ZORHackingGridEntry.h"

/// A wall: stops beams. Fixed in play; in debug mode it turns 90 degrees a
/// click and shows the new angle.
class ZORHGEntryWall : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryWall(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, WALL, "hacking_wall") {}
  void OnBeam(ZORHackingRotation& beam) override { beam.Clear(); }
  bool ShowsRotation() override { return false; }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
  void RotateClockwise() override { Turn(2); }
  void RotateAnticlockwise() override { Turn(-2); }

 private:
  void Turn(std::int32_t steps) {
    if (!InDebugMode()) return;
    GetRotation().Set(ZORHackingRotation::Wrap(static_cast<std::int64_t>(GetRotation().Get()) + steps));
    SendRotate(static_cast<float>(GetRotation().GetDegrees()));
  }
};

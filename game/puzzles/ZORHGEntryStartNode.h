#pragma once
// The hacking cell a beam starts from.

#include "game/puzzles/ZORHackingGridEntry.h"

/// A laser source: a beam's first cell takes the source's direction; a beam
/// that runs into it stops. Fixed in play; in debug mode it turns one step a
/// click without telling its picture, which never shows a direction.
class ZORHGEntryStartNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryStartNode(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, START, "hacking_start") {}
  ZORHGEntryStartNode* AsStart() override { return this; }
  void OnBeam(ZORHackingRotation& beam) override {
    if (beam.HasDirection()) {
      beam.Clear();
    } else {
      beam.Set(GetRotation().Get());
    }
  }
  bool ShowsRotation() override { return false; }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
  void RotateClockwise() override {
    if (InDebugMode()) GetRotation().Next();
  }
  void RotateAnticlockwise() override {
    if (InDebugMode()) GetRotation().Previous();
  }
};

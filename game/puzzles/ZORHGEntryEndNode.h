#pragma once
// The hacking cell a beam must reach.

#include <cstdint>

#include "game/puzzles/ZORHackingGridEntry.h"

/// A target: stops the beam and counts the hits; satisfied when hit exactly
/// once. Fixed in play.
class ZORHGEntryEndNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryEndNode(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, END, "hacking_end") {}
  ZORHGEntryEndNode* AsEnd() override { return this; }
  void OnBeam(ZORHackingRotation& beam) override {
    beam.Clear();
    ++m_hits;
  }
  void ResetTrace() override { m_hits = 0; }
  std::int32_t Evaluate() override { return m_hits == 1 ? 0 : 3; }
  bool IsTarget() override { return true; }
  bool ShowsRotation() override { return false; }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
  std::int32_t GetHits() const { return m_hits; }

 private:
  std::int32_t m_hits = 0;
};

#pragma once
// A two-sided mirror with a slit that lets side beams through.

#include <cstdint>

#include "game/puzzles/ZORHGEntryDoubleMirrorNode.h"

/// As the two-sided mirror, and a beam moving o+2 or o+6 passes unchanged.
class ZORHGEntryDoubleSlitMirrorNode : public ZORHGEntryDoubleMirrorNode {
 public:
  explicit ZORHGEntryDoubleSlitMirrorNode(ZORHackingGrid* grid)
      : ZORHGEntryDoubleMirrorNode(grid, DOUBLE_SLIT_MIRROR, "hacking_double_slit_mirror") {}
  void OnBeam(ZORHackingRotation& beam) override {
    if (!beam.HasDirection()) return;
    const std::int32_t relative = Relative(beam);
    if (relative == 2 || relative == 6) return;
    ZORHGEntryDoubleMirrorNode::OnBeam(beam);
  }
};

#pragma once
// A hacking cell that turns a beam by 90 degrees.

#include <cstdint>

#include "game/puzzles/ZORHackingGridEntry.h"

/// A mirror facing o: a beam moving o+3 leaves o+1, one moving o+5 leaves
/// o-1; any other beam stops.
class ZORHGEntryMirrorNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryMirrorNode(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, MIRROR, "hacking_mirror") {}
  void OnBeam(ZORHackingRotation& beam) override {
    if (!beam.HasDirection()) return;
    const std::int32_t o = GetRotation().Get();
    switch (Relative(beam)) {
      case 3:
        beam.Set(ZORHackingRotation::Wrap(o + 1));
        break;
      case 5:
        beam.Set(ZORHackingRotation::Wrap(o - 1));
        break;
      default:
        beam.Clear();
    }
  }

 protected:
  ZORHGEntryMirrorNode(ZORHackingGrid* grid, EntryType type, const char* image)
      : ZORHackingGridEntry(grid, type, image) {}
  /// The beam's direction less the cell's, modulo 8.
  std::int32_t Relative(const ZORHackingRotation& beam) const {
    return ZORHackingRotation::Wrap(static_cast<std::int64_t>(beam.Get()) - GetRotation().Get());
  }
};

#pragma once
// A hacking cell that turns beams on both of its faces.

#include <cstdint>

#include "game/puzzles/ZORHGEntryMirrorNode.h"

/// A two-sided mirror facing o: as the mirror, and a beam moving o+1 leaves
/// o+3, one moving o+7 leaves o-3. The fixed form (type 13) neither turns nor
/// moves in play.
class ZORHGEntryDoubleMirrorNode : public ZORHGEntryMirrorNode {
 public:
  ZORHGEntryDoubleMirrorNode(ZORHackingGrid* grid, bool fixed)
      : ZORHGEntryMirrorNode(grid, fixed ? FIXED_DOUBLE_MIRROR : DOUBLE_MIRROR,
                             fixed ? "hacking_fixed_double_mirror" : "hacking_double_mirror"),
        m_fixed(fixed) {}
  void OnBeam(ZORHackingRotation& beam) override {
    if (!beam.HasDirection()) return;
    const std::int32_t o = GetRotation().Get();
    switch (Relative(beam)) {
      case 1:
        beam.Set(ZORHackingRotation::Wrap(o + 3));
        break;
      case 7:
        beam.Set(ZORHackingRotation::Wrap(o - 3));
        break;
      default:
        ZORHGEntryMirrorNode::OnBeam(beam);
    }
  }
  bool CanRotate() override { return !m_fixed; }
  bool CanDrag() override { return !m_fixed; }
  bool IsFixed() const { return m_fixed; }

 protected:
  ZORHGEntryDoubleMirrorNode(ZORHackingGrid* grid, EntryType type, const char* image)
      : ZORHGEntryMirrorNode(grid, type, image), m_fixed(false) {}

 private:
  bool m_fixed;
};

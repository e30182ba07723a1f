#pragma once
// A hacking cell that bends beams by 45 degrees.

#include <cstdint>
#include <memory>

#include "game/puzzles/ZORHackingGridEntry.h"

/// A refractor facing o bends a beam by one step: a beam moving c (even)
/// with c - o = 0 leaves c-1, with 7 leaves c+1; c odd: 4 gives c-1, 3 gives
/// c+1; any other beam stops. Its picture shows only the four right angles
/// and is mirrored for the odd directions ("flip"); a click moves it three
/// steps (anticlockwise) or five (clockwise).
class ZORHGEntryRefractNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryRefractNode(ZORHackingGrid* grid)
      : ZORHackingGridEntry(grid, REFRACT, "hacking_refract") {}
  void OnBeam(ZORHackingRotation& beam) override;
  void RotateClockwise() override;
  void RotateAnticlockwise() override;
  void ConnectExtraSignals(const char* owner, const char* controlName) override;
  /// "rotate" with the right angle of the direction, then "flip".
  void UpdateDisplay();

 private:
  void Turn(std::int32_t steps);
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pFlip;
};

#pragma once
// A hacking cell no beam may reach.

#include <cstdint>
#include <memory>

#include "game/puzzles/ZORHackingGridEntry.h"

/// A trap: stops the beam; a hit fails the puzzle and starts its picture's
/// animation. Fixed in play.
class ZORHGEntryFailerNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryFailerNode(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, FAILER, "hacking_failer") {}
  void OnBeam(ZORHackingRotation& beam) override {
    beam.Clear();
    m_hit = true;
    if (m_pStartAnimate) m_pStartAnimate->EmitEmpty();
  }
  void ResetTrace() override {
    m_hit = false;
    if (m_pStopAnimate) m_pStopAnimate->EmitEmpty();
    if (m_pResetAnimate) m_pResetAnimate->EmitEmpty();
  }
  std::int32_t Evaluate() override { return m_hit ? 1 : 0; }
  bool ShowsRotation() override { return false; }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
  void ConnectExtraSignals(const char* /*owner*/, const char* /*controlName*/) override {
    m_pStartAnimate = ConnectSignal<Gui::MessageEmpty>("start_animate");
    m_pStopAnimate = ConnectSignal<Gui::MessageEmpty>("stop_animate");
    m_pResetAnimate = ConnectSignal<Gui::MessageEmpty>("reset_animate");
  }
  bool WasHit() const { return m_hit; }

 private:
  bool m_hit = false;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pStartAnimate;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pStopAnimate;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pResetAnimate;
};

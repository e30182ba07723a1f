#pragma once
// A hacking cell a beam must pass through once.

#include <cstdint>
#include <memory>

#include "game/puzzles/ZORHackingGridEntry.h"

/// A waypoint: the beam passes; satisfied when hit exactly once. The first
/// hit of a trace starts its picture's animation, later hits stop it.
class ZORHGEntryRouteNode : public ZORHackingGridEntry {
 public:
  explicit ZORHGEntryRouteNode(ZORHackingGrid* grid) : ZORHackingGridEntry(grid, ROUTE, "hacking_route") {}
  void OnBeam(ZORHackingRotation& /*beam*/) override {
    ++m_hits;
    Emit(m_hits == 1 ? m_pStartAnimate.get() : m_pStopAnimate.get());
  }
  void ResetTrace() override {
    m_hits = 0;
    Emit(m_pStopAnimate.get());
    Emit(m_pResetAnimate.get());
  }
  std::int32_t Evaluate() override { return m_hits == 1 ? 0 : 3; }
  bool ShowsRotation() override { return false; }
  bool CanRotate() override { return false; }
  bool CanDrag() override { return false; }
  void ConnectExtraSignals(const char* /*owner*/, const char* /*controlName*/) override {
    m_pStartAnimate = ConnectSignal<Gui::MessageEmpty>("start_animate");
    m_pStopAnimate = ConnectSignal<Gui::MessageEmpty>("stop_animate");
    m_pResetAnimate = ConnectSignal<Gui::MessageEmpty>("reset_animate");
  }
  std::int32_t GetHits() const { return m_hits; }

 private:
  static void Emit(Gui::Signal<Gui::MessageEmpty>* signal) {
    if (signal) signal->EmitEmpty();
  }
  std::int32_t m_hits = 0;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pStartAnimate;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pStopAnimate;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pResetAnimate;
};

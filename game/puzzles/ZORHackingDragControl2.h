#pragma once
// A hacking cell's picture over a second picture that stays upright.

#include "game/puzzles/ZORHackingDragControl.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"

/// As `ZORHackingDragControl`, with the second Data texture drawn under the
/// turning picture and never turned (the one-way cell's frame). Made by the
/// game's control factory. Main thread only.
class ZORHackingDragControl2 : public ZORHackingDragControl {
 public:
  explicit ZORHackingDragControl2(const Gui::ControlDef& definition);
  void Init(const Gui::ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  const Gui::RenderRect& GetSecondPicture() const { return m_second; }

 private:
  Gui::RenderRect m_second;
};

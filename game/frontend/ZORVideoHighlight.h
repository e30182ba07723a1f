#pragma once
// The highlight of a front-end entry that plays a video.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// The highlight of a front-end entry that plays a video. Made by the game's control factory from its
/// definition; it reads, updates and draws nothing yet. Main thread only.
class ZORVideoHighlight : public Gui::Control {
 public:
  explicit ZORVideoHighlight(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

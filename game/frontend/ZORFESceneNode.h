#pragma once
// A node of the front end's 3D scene shown in a screen.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A node of the front end's 3D scene shown in a screen. Made by the game's control factory from its
/// definition; it reads, updates and draws nothing yet. Main thread only.
class ZORFESceneNode : public Gui::Control {
 public:
  explicit ZORFESceneNode(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

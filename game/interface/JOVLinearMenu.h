#pragma once
// The control of a linear menu: the inventory's and the speech menu's rows of items.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The control of a linear menu: the inventory's and the speech menu's rows of items. Made by the game's
/// control factory from its definition; it reads, updates and draws nothing yet. Main thread only.
class JOVLinearMenu : public Control {
 public:
  explicit JOVLinearMenu(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

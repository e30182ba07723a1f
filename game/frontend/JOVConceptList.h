#pragma once
// The extras screen's list of concept art.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The extras screen's list of concept art. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class JOVConceptList : public Control {
 public:
  explicit JOVConceptList(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

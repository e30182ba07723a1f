#pragma once
// The front end's search bar.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The front end's search bar. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class SearchBar : public Control {
 public:
  explicit SearchBar(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

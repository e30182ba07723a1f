#pragma once
// A control that plays a movie.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A control that plays a movie. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class Movie : public Control {
 public:
  explicit Movie(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

#pragma once
// A picture with scrolling and spin.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A picture with scrolling and spin. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class Image : public Control {
 public:
  explicit Image(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

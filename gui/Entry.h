#pragma once
// A control that draws nothing and takes no input.

#include "gui/Control.h"

namespace Gui {

/// Groups child controls and carries the common values and slots; a layer's
/// root control is one.
class Entry : public Control {
 public:
  using Control::Control;
  void Update(float /*seconds*/) override {}
  void Render() override {}
  void Init(const ControlDef& /*definition*/) override {}
  bool IsInteractive() const override { return false; }
};

}  // namespace Gui

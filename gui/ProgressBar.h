#pragma once
// A bar filled by a value.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A bar filled by a value. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

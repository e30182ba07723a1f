#pragma once
// A laid-out text.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A laid-out text. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class Text : public Control {
 public:
  explicit Text(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

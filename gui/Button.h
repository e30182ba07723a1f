#pragma once
// A text control with hover and press states and their sounds.

#include "gui/Text.h"

namespace Gui {

/// A text control with hover and press states and their sounds. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class Button : public Text {
 public:
  explicit Button(const ControlDef& definition) : Text(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

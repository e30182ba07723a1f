#pragma once
// The hacking puzzle's list box of connections.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The hacking puzzle's list box of connections. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class ZORConnectListBox : public Control {
 public:
  explicit ZORConnectListBox(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui

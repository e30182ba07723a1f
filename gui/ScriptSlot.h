#pragma once
// The slot that runs a GUI script.

#include "gui/Messages.h"
#include "gui/Slot.h"

namespace Gui {

class Gui;
class GuiScript;

/// Registered as ("RunScript", the script's name): any message starts a new
/// run of the script through the GUI's script manager.
class ScriptSlot : public Slot<MessageEmpty> {
 public:
  ScriptSlot(Gui* gui, const GuiScript* script);
  void Invoke(MessageEmpty& message) override;

 private:
  Gui* m_pGui;
  const GuiScript* m_pScript;
};

}  // namespace Gui

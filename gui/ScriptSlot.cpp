/*
 * Runs the script's current text on each message; the script must not be null, while a null gui is
 * accepted and makes Invoke do nothing.
 */
#include "gui/ScriptSlot.h"

#include "gui/Gui.h"
#include "gui/GuiScript.h"
#include "gui/GuiScriptManagerGY.h"

namespace Gui {

ScriptSlot::ScriptSlot(Gui* gui, const GuiScript* script) : m_pGui(gui), m_pScript(script) {
  Register(gui ? &gui->GetEventManager() : nullptr, "RunScript", script->GetKeyName().c_str());
}

void ScriptSlot::Invoke(MessageEmpty& /*message*/) {
  if (m_pGui) m_pGui->GetScriptManager().Execute(m_pScript->GetText().c_str());
}

}  // namespace Gui

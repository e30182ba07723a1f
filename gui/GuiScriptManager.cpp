/*
 * Looks up controls and layers by name through the GUI root's registries and owns the named
 * globals, found by a linear search in the order they were made.
 */
#include "gui/GuiScriptManager.h"

#include "gui/Gui.h"

namespace Gui {

GuiScriptManager::~GuiScriptManager() {
  // Another manager may have become current since, and it has to stay so.
  if (GetCurrent() == this) SetCurrent(nullptr);
  for (std::uint32_t i = 0; i < m_globals.GetCount(); ++i) delete m_globals[i];
}

Control* GuiScriptManager::FindControl(const char* name) const {
  // Hash and text: another name of the same hash is not this control.
  return m_pGui && name ? m_pGui->GetControlRegistry().Find(name) : nullptr;
}

Layer* GuiScriptManager::FindLayer(const char* name) const {
  return m_pGui && name ? m_pGui->GetLayerRegistry().Find(name) : nullptr;
}

GuiScriptManager::ScriptGlobals* GuiScriptManager::FindGlobal(const char* name) const {
  const GString<char> wanted(name);
  for (std::uint32_t i = 0; i < m_globals.GetCount(); ++i) {
    if (m_globals[i]->name.Equals(wanted)) return m_globals[i];
  }
  return nullptr;
}

void GuiScriptManager::SetGlobal(const char* name, std::int32_t value) {
  ScriptGlobals* global = FindGlobal(name);
  if (!global) {
    global = new ScriptGlobals;
    global->name.Assign(name);
    m_globals.Append(global);
  }
  // An existing global is overwritten in place, so a pointer from FindGlobal stays valid until the
  // manager goes.
  global->param.SetInt(value);
}

}  // namespace Gui

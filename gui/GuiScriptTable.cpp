/*
 * Stores scripts sorted by name and gives each accepted one a slot, so that signals and other
 * scripts can start it.
 */
#include "gui/GuiScriptTable.h"

#include "gui/GuiScript.h"
#include "gui/ScriptSlot.h"

namespace Gui {

GuiScriptTable::~GuiScriptTable() {
  // Slots go first, since each was made with a pointer to its script.
  for (std::uint32_t i = 0; i < m_slots.GetCount(); ++i) delete m_slots[i];
  for (std::uint32_t i = 0; i < m_scripts.GetCount(); ++i) delete m_scripts[i];
}

bool GuiScriptTable::AddScript(GuiScript* script) {
  if (!script) return false;
  if (const GuiScript* existing = m_scripts.Find(script->GetKeyName())) {
    // An existing script with an empty text does not block a later one of its name.
    if (!existing->GetText().IsEmpty()) return false;
  }
  m_scripts.InsertSorted(script);
  m_slots.Append(new ScriptSlot(m_pGui, script));
  return true;
}

}  // namespace Gui

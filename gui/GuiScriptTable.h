#pragma once
// The named GUI scripts of the loaded screen files.

#include "gui/GuiScript.h"
#include "gui/GuiSortedPtrArray.h"

namespace Gui {

class Gui;
class ScriptSlot;

/// The scripts of every loaded screen file, by name (owned), each with its
/// slot ("RunScript", name) that runs it; they stay until the table goes.
/// Main thread only.
class GuiScriptTable {
 public:
  explicit GuiScriptTable(Gui* gui) : m_pGui(gui) {}
  virtual ~GuiScriptTable();
  GuiScriptTable(const GuiScriptTable&) = delete;
  GuiScriptTable& operator=(const GuiScriptTable&) = delete;

  /// Takes the script unless one of its name with a text is there already
  /// (then false: the caller keeps it).
  bool AddScript(GuiScript* script);
  /// The first script of that name, or null.
  GuiScript* FindScript(const char* name) const { return m_scripts.Find(name); }
  std::uint32_t GetCount() const { return m_scripts.GetCount(); }

 private:
  GuiSortedPtrArray<GuiScript> m_scripts;
  GuiArray<ScriptSlot*> m_slots;
  Gui* m_pGui;
};

}  // namespace Gui

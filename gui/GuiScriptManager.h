#pragma once
// The base of the GUI's script managers.

#include <cstdint>

#include "gui/GString.h"
#include "gui/GYParam.h"
#include "gui/GuiArray.h"

namespace Gui {

class Control;
class Gui;
class Layer;

/// Runs the scripts of a GUI root and keeps the named globals they set (the
/// game reads them). One manager is the current one: the script functions
/// work on its root. Main thread only.
class GuiScriptManager {
 public:
  /// A named global: always an int when scripts set it.
  struct ScriptGlobals {
    GYParam param;
    GString<char> name;
  };

  explicit GuiScriptManager(Gui* gui) : m_pGui(gui) {}
  /// Stops being the current manager.
  virtual ~GuiScriptManager();
  GuiScriptManager(const GuiScriptManager&) = delete;
  GuiScriptManager& operator=(const GuiScriptManager&) = delete;

  /// Starts a script text; whether it was taken.
  virtual bool Execute(const char* text) = 0;
  virtual void StopAll() = 0;
  /// Runs the scripts for `seconds`.
  virtual void Update(float seconds) = 0;

  /// The first control (layer) of the root's registry with that name.
  Control* FindControl(const char* name) const;
  Layer* FindLayer(const char* name) const;
  /// Sets the global of that name to the int, making it when there is none.
  void SetGlobal(const char* name, std::int32_t value);
  /// The first global of that name, or null.
  ScriptGlobals* FindGlobal(const char* name) const;

  Gui* GetGui() const { return m_pGui; }

  /// The current manager (not owned), or null.
  static GuiScriptManager* GetCurrent() { return CurrentSlot(); }
  static void SetCurrent(GuiScriptManager* manager) { CurrentSlot() = manager; }
  /// Tests: no current manager.
  static void ResetCurrent() { CurrentSlot() = nullptr; }

 private:
  static GuiScriptManager*& CurrentSlot() {
    static GuiScriptManager* current = nullptr;
    return current;
  }

  Gui* m_pGui;
  GuiArray<ScriptGlobals*> m_globals;
};

}  // namespace Gui

#pragma once
// Runs the GUI scripts of a GUI root.

namespace Gui {

/// Runs the GUI root's scripts each frame (none is read yet). One manager is
/// the current one: the script functions work on its root. Main thread only.
class GuiScriptManagerGY {
 public:
  GuiScriptManagerGY() = default;
  virtual ~GuiScriptManagerGY();
  GuiScriptManagerGY(const GuiScriptManagerGY&) = delete;
  GuiScriptManagerGY& operator=(const GuiScriptManagerGY&) = delete;

  /// Runs the scripts for `seconds`.
  virtual void Update(float seconds);

  /// The current manager (not owned), or null.
  static GuiScriptManagerGY* GetCurrent() { return CurrentSlot(); }
  static void SetCurrent(GuiScriptManagerGY* manager) { CurrentSlot() = manager; }
  /// Tests: no current manager.
  static void ResetCurrent() { CurrentSlot() = nullptr; }

 private:
  static GuiScriptManagerGY*& CurrentSlot() {
    static GuiScriptManagerGY* current = nullptr;
    return current;
  }
};

}  // namespace Gui

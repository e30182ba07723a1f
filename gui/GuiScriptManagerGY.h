#pragma once
// Runs the GUI scripts of a GUI root in the GUI script language.

#include "gui/GYMachine.h"
#include "gui/GuiScriptManager.h"

namespace Gui {

/// A script manager over a script machine with "sleep" and the groups
/// "Control" (MoveToPosition, SetPosition, SetVisible, SetDisabled), "Layer"
/// (FadeOut, FadeIn, SetVisible, ShowModal) and "Event" (RunScript,
/// SetGlobal, ExecuteSlot). The functions check their parameters' number
/// ("Invalid num params") and types ("Invalid Param Type"), skip names they
/// do not find and act on the current manager's root. Main thread only.
class GuiScriptManagerGY : public GuiScriptManager {
 public:
  explicit GuiScriptManagerGY(Gui* gui);
  ~GuiScriptManagerGY() override;

  /// Parses and starts the text; always true.
  bool Execute(const char* text) override;
  void StopAll() override { m_machine.StopAll(); }
  void Update(float seconds) override { m_machine.Update(seconds); }

  GYMachine& GetMachine() { return m_machine; }

 private:
  GYMachine m_machine;
};

}  // namespace Gui

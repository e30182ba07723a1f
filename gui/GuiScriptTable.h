#pragma once
// The named GUI scripts of the loaded screen files.

namespace Gui {

/// The named scripts of the screen files and their slots; none is read yet.
class GuiScriptTable {
 public:
  GuiScriptTable() = default;
  virtual ~GuiScriptTable() = default;
  GuiScriptTable(const GuiScriptTable&) = delete;
  GuiScriptTable& operator=(const GuiScriptTable&) = delete;
};

}  // namespace Gui

#include "gui/GuiScriptManagerGY.h"

namespace Gui {

GuiScriptManagerGY::~GuiScriptManagerGY() {
  if (GetCurrent() == this) SetCurrent(nullptr);
}

void GuiScriptManagerGY::Update(float /*seconds*/) {}

}  // namespace Gui

#include "gui/DataManager.h"

namespace Gui {

void DataManager::SetDefaultFont(const char* /*name*/) {
  m_pDefaultFont = nullptr;
}

void LoadCompositeTextureDef(DataManager& /*manager*/, const char* /*name*/) {}

GuiFont* LoadFontDef(DataManager& /*manager*/, const char* /*name*/) {
  return nullptr;
}

}  // namespace Gui

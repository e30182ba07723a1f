#include "gui/Control.h"

#include "gui/Gui.h"

namespace Gui {

Control::Control(Gui* gui, const char* name) : m_pGui(gui), m_name(name ? name : "") {
  if (m_pGui) m_pGui->RegisterControl(this);
}

Control::~Control() {
  if (m_pGui) m_pGui->UnregisterControl(this);
}

}  // namespace Gui

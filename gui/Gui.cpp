#include "gui/Gui.h"

#include <algorithm>
#include <cstring>

#include "gui/Control.h"

namespace Gui {

bool Gui::LoadScreenFile(const char* fileName) {
  if (!fileName || !fileName[0]) return false;
  m_screenFiles.emplace_back(fileName);
  return true;
}

Layer* Gui::FindLayer(const char* name) {
  if (!name || !name[0]) return nullptr;
  std::unique_ptr<Layer>& layer = m_layers[name];
  if (!layer) layer = std::make_unique<Layer>(name);
  return layer.get();
}

Signal* Gui::CreateSignal(const char* owner, const char* name) {
  const std::string key = std::string(owner ? owner : "") + '\n' + (name ? name : "");
  std::unique_ptr<Signal>& signal = m_signals[key];
  if (!signal) signal = std::make_unique<Signal>(owner, name);
  return signal.get();
}

void Gui::AddScreen(std::unique_ptr<Layer> screen) {
  if (screen) m_screens.push_back(std::move(screen));
}

Layer* Gui::FindScreen(const char* name) const {
  if (!name) return nullptr;
  for (const std::unique_ptr<Layer>& screen : m_screens) {
    if (std::strcmp(screen->GetName(), name) == 0) return screen.get();
  }
  return nullptr;
}

void Gui::RegisterControl(Control* control) {
  if (control) m_controls.push_back(control);
}

void Gui::UnregisterControl(Control* control) {
  m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

Control* Gui::FindControl(const char* name) const {
  if (!name) return nullptr;
  for (Control* control : m_controls) {
    if (std::strcmp(control->GetName(), name) == 0) return control;
  }
  return nullptr;
}

}  // namespace Gui

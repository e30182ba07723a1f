#include "gui/Gui.h"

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

}  // namespace Gui

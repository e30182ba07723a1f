#include "gui/ControlFactory.h"

namespace Gui {

Control* ControlFactory::Create(const ControlDef& /*definition*/) {
  return nullptr;
}

ControlFactory* ControlFactory::GetDefault() {
  static ControlFactory factory;
  return &factory;
}

}  // namespace Gui

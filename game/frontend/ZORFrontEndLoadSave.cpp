#include "game/frontend/ZORFrontEndLoadSave.h"

ZORFrontEndLoadSave::ZORFrontEndLoadSave(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {}

ZORFrontEndLoadSave::~ZORFrontEndLoadSave() = default;

void ZORFrontEndLoadSave::RefreshLists() {}

void ZORFrontEndLoadSave::SetSaveDisabled(bool disabled) {
  m_bSaveDisabled = disabled;
}

std::int32_t ZORFrontEndLoadSave::Update(float /*seconds*/) {
  return 0;
}

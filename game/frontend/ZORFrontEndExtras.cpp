#include "game/frontend/ZORFrontEndExtras.h"

ZORFrontEndExtras::ZORFrontEndExtras(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {}

ZORFrontEndExtras::~ZORFrontEndExtras() = default;

void ZORFrontEndExtras::Init() {}

std::int32_t ZORFrontEndExtras::Update(float /*seconds*/) {
  return 0;
}

void ZORFrontEndExtras::ShowLevelSelect(bool /*show*/) {}

void ZORFrontEndExtras::StartEndCredits() {}

#include "game/frontend/ZORFrontEndGfx.h"

ZORFrontEndGfx::ZORFrontEndGfx(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {}

ZORFrontEndGfx::~ZORFrontEndGfx() = default;

void ZORFrontEndGfx::Init() {}

void ZORFrontEndGfx::ShowCurrentSettings() {}

#include "tests/support/GuiControlWorld.h"

#include "gui/DataManager.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"

GuiControlWorld::GuiControlWorld() {
  Gui::Layer::ResetDrawingState();
  gui.SetSoundCallback(&sounds);
}

GuiControlWorld::~GuiControlWorld() {
  // Controls leave the GUI's registries before the GUI goes.
  m_controls.clear();
  gui.SetSoundCallback(nullptr);
}

void GuiControlWorld::AddTexture(const char* name, std::uint16_t width, std::uint16_t height) {
  gui.GetDataManager().InsertTexture(
      std::make_unique<Gui::SingleTexture>(name, draws.MakeTexture(width, height)));
}

void GuiControlWorld::AddPiece(const char* name, std::int32_t width, std::int32_t height) {
  gui.GetDataManager().InsertTexture(std::make_unique<Gui::SingleTexture>(
      name, draws.MakeTexture(256, 256), Gui::SingleTexture::Rect{0, 0, width, height}));
}

std::vector<GuiDrawWorld::Draw> GuiControlWorld::Frame(Gui::Control* control, float seconds) {
  gui.Update(seconds);
  control->UpdateTree(seconds, nullptr, false);
  draws.Clear();
  control->RenderTree(false);
  return draws.Draws();
}

void GuiControlWorld::MoveMouse(Gui::Control* control, std::int32_t x, std::int32_t y, std::int32_t wheel,
                                std::uint32_t buttons) {
  Gui::MouseState& mouse = gui.GetMouseState();
  mouse.Update(true, x, y, wheel, buttons);
  control->OnMouseMove(mouse);
}

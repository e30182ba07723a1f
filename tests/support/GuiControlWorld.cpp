/*
 * Runs GUI controls without the game around them. The constructor points the data manager at a
 * fixed folder, textures and fonts are registered under names, and a frame updates a control tree
 * and returns what it drew.
 */
#include "tests/support/GuiControlWorld.h"

#include "gui/DataManager.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiFontBuilder.h"

GuiControlWorld::GuiControlWorld() {
  Gui::Layer::ResetDrawingState();
  gui.SetSoundCallback(&sounds);
  gui.GetDataManager().SetRootPrefix("ui\\");
  gui.GetDataManager().AddSearchPath("UIData\\");
}

GuiControlWorld::~GuiControlWorld() {
  // Controls leave the GUI's registries before the GUI goes.
  m_controls.clear();
  // `sounds` is declared after `gui` and so is destroyed before it; detaching keeps the GUI from
  // holding a dead callback.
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
  // Cleared after the update so that the result holds the draws of this render alone.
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

Gui::GuiFont* GuiControlWorld::AddFont(const char* name) {
  const std::string page = std::string(name) + "_page";
  AddTexture(page.c_str(), 512, 64);
  // Matches the root prefix plus the search path set in the constructor. Both files must be in
  // place before the load. The 52 letters at 8 texels take 416 of the page's 512.
  const std::string folder = "ui\\UIData\\";
  files.Add(folder + name + ".met",
            WriteGuiFontMet(GuiFontMetFor(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", page, 8,
                                          20, 512, 64)));
  files.Add(folder + name + ".kp", WriteGuiFontKp({}));
  return Gui::LoadFontDef(gui.GetDataManager(), name);
}

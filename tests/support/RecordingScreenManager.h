#pragma once
// A front-end manager for tests of the front end's screens: it logs what
// the screens ask of it and owns a real dialog.

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORFrontEndControls.h"
#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSound.h"
#include "game/frontend/ZORFrontEndText.h"

/// Makes none of the manager's screens: the screen under test is the
/// test's own, and a second one would take its GUI owner name.
class NoFrontEndScreens : public ZORFrontEndManager::Parts {
 public:
  std::unique_ptr<ZORFrontEndExtras> CreateExtras(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndLoadSave> CreateLoadSave(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndGfx> CreateGfx(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndText> CreateText(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndControls> CreateControls(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndSound> CreateSound(Gui::Gui*, ZORLogic*, ZORFrontEndManager*) override {
    return nullptr;
  }
  std::unique_ptr<ZORFrontEndDialog> CreateDialog(Gui::Gui*) override { return nullptr; }
};

/// Logs "DisableMouse", "EnableMouse", "ShowLoadingScreen <0|1>",
/// "FadeInMenu", "LeaveToGame", "HideMenu", "ShowMainMenu" and
/// "ShowPauseMenu"; its dialog is a `ZORFrontEndDialog` on the GUI root,
/// and the text screen is the one the test sets (none at first).
class RecordingScreenManager : public ZORFrontEndManager {
 public:
  RecordingScreenManager(Gui::Gui* gui, ZORLogic* logic)
      : ZORFrontEndManager(gui, logic, &ms_noScreens), dialog(gui) {}

  void DisableMouse() override { calls.emplace_back("DisableMouse"); }
  void EnableMouse() override { calls.emplace_back("EnableMouse"); }
  void ShowLoadingScreen(bool show) override {
    calls.push_back(show ? "ShowLoadingScreen 1" : "ShowLoadingScreen 0");
  }
  void FadeInMenu() override { calls.emplace_back("FadeInMenu"); }
  void LeaveToGame() override { calls.emplace_back("LeaveToGame"); }
  void HideMenu() override { calls.emplace_back("HideMenu"); }
  void ShowMainMenu(bool /*startMusic*/) override { calls.emplace_back("ShowMainMenu"); }
  void ShowPauseMenu() override { calls.emplace_back("ShowPauseMenu"); }
  ZORFrontEndDialog* GetDialog() const override { return &dialog; }
  ZORFrontEndText* GetText() const override { return textScreen; }

  /// The dialog's text, as UTF-8 for messages ("" while it shows none).
  std::string DialogText() const;

  mutable ZORFrontEndDialog dialog;
  ZORFrontEndText* textScreen = nullptr;

  std::vector<std::string> calls;

 private:
  static inline NoFrontEndScreens ms_noScreens;
};

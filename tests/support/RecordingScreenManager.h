#pragma once
// A front-end manager for tests of the front end's screens: it logs what
// the screens ask of it and owns a real dialog.

#include <string>
#include <vector>

#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndManager.h"

/// Logs "DisableMouse", "EnableMouse", "ShowLoadingScreen <0|1>",
/// "FadeInMenu", "LeaveToGame", "HideMenu", "ShowMainMenu" and
/// "ShowPauseMenu"; its dialog is a `ZORFrontEndDialog` on the GUI root,
/// and the text screen is the one the test sets (none at first).
class RecordingScreenManager : public ZORFrontEndManager {
 public:
  RecordingScreenManager(Gui::Gui* gui, ZORLogic* logic) : ZORFrontEndManager(gui, logic), dialog(gui) {}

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
};

#pragma once
// The front end's manager: menus, options and the screens of the game.

#include <cstdint>
#include <string>
#include <vector>

class ZORFrontEndDialog;
class ZORFrontEndGfx;
class ZORFrontEndText;
class ZORInputControllerPC;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The front end of the game: the main, pause and error menus over the GUI.
/// So far it holds the menu shown, the debug flag and the signals it sent;
/// the screens come with the front end. Main thread only.
class ZORFrontEndManager {
 public:
  /// `Update` results.
  enum Result : std::int32_t {
    RESULT_NONE = 0,
    RESULT_RETURN_TO_GAME = 1,
    RESULT_NEW_GAME = 2,
    RESULT_GAME_LOADED = 3,
  };
  /// The menu on screen.
  enum class Menu { None, Main, Pause, Error };

  ZORFrontEndManager(Gui::Gui* gui, ZORLogic* logic) : m_pGui(gui), m_pLogic(logic) {}
  virtual ~ZORFrontEndManager() = default;
  ZORFrontEndManager(const ZORFrontEndManager&) = delete;
  ZORFrontEndManager& operator=(const ZORFrontEndManager&) = delete;

  /// Starts the front end (`silent`: straight into the game).
  virtual void Start(bool silent, ZORInputControllerPC* controller);
  /// Advances the menus by `seconds`; one of `Result`.
  virtual std::int32_t Update(float seconds);
  virtual void ShowMainMenu() { m_menu = Menu::Main; }
  virtual void ShowPauseMenu() { m_menu = Menu::Pause; }
  virtual void ShowErrorMenu() { m_menu = Menu::Error; }
  virtual void SetDebugMode(bool on) { m_bDebugMode = on; }
  /// Takes the front end down.
  virtual void Shutdown() {}
  /// True while a menu's countdown runs (the menus take no requests).
  virtual bool IsCountdownRunning() const { return false; }
  /// Drops the dialog waiting for an answer.
  virtual void ClearPendingDialog() {}
  /// Sends one of the front end's signals.
  virtual void EmitSignal(const char* name);

  // What the screens ask of the manager.
  virtual void DisableMouse() {}
  virtual void EnableMouse() {}
  /// True shows the loading screen; false fades the menus out.
  virtual void ShowLoadingScreen(bool /*show*/) {}
  virtual void FadeInMenu() {}
  /// Closes the front end for the game.
  virtual void LeaveToGame() { m_menu = Menu::None; }
  virtual void HideMenu() { m_menu = Menu::None; }
  /// The front end's message dialog, the text options and the graphics
  /// options screens, or null.
  virtual ZORFrontEndDialog* GetDialog() const { return nullptr; }
  virtual ZORFrontEndText* GetText() const { return nullptr; }
  virtual ZORFrontEndGfx* GetGfx() const { return nullptr; }

  Menu GetMenu() const { return m_menu; }
  Gui::Gui* GetGui() const { return m_pGui; }
  ZORLogic* GetLogic() const { return m_pLogic; }
  ZORInputControllerPC* GetInputController() const { return m_pInputController; }
  /// Whether the start went straight into the game.
  bool IsSilentStart() const { return m_bSilent; }
  bool GetDebugMode() const { return m_bDebugMode; }
  /// The signals sent, in order.
  const std::vector<std::string>& GetEmittedSignals() const { return m_emitted; }

 private:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORInputControllerPC* m_pInputController = nullptr;
  Menu m_menu = Menu::None;
  bool m_bSilent = false;
  bool m_bDebugMode = false;
  std::vector<std::string> m_emitted;
};

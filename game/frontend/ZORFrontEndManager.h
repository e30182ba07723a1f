#pragma once
// The front end's manager: menus, options screens and the scene behind them.

#include <cstdint>
#include <memory>

#include "game/frontend/ZORFrontEndScene.h"
#include "game/frontend/ZORFrontEndSoundCallback.h"
#include "gui/GuiColour.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class ZORFrontEndControls;
class ZORFrontEndDialog;
class ZORFrontEndExtras;
class ZORFrontEndGfx;
class ZORFrontEndLoadSave;
class ZORFrontEndSound;
class ZORFrontEndText;
class ZORInputControllerPC;
class ZORLogic;
namespace Gui {
class Gui;
class Layer;
}  // namespace Gui

/// What the front end shows.
enum ZORFrontEndMode : std::int32_t {
  ZOR_FE_MODE_MAIN = 0,      ///< the main menu
  ZOR_FE_MODE_PAUSE = 1,     ///< the pause menu over a game
  ZOR_FE_MODE_END_GAME = 2,  ///< a script ended the game
  ZOR_FE_MODE_GAME = 3,      ///< the front end is closed, the game runs
};

/// `ZORFrontEndManager::Update` results.
enum ZORFrontEndResult : std::int32_t {
  ZOR_FE_RESULT_NONE = 0,          ///< stay in the front end
  ZOR_FE_RESULT_BACK_TO_GAME = 1,  ///< back to the running game
  ZOR_FE_RESULT_START_GAME = 2,    ///< a game start was asked for
  ZOR_FE_RESULT_GAME_LOADED = 3,   ///< a saved game was loaded
};

/// The game's front end: the main menu after the logo movies, the pause
/// menu over a running game and the end-of-game page. It owns the options,
/// load and save and extras screens and the message dialog, the 3D scene
/// behind the menus and the GUI sound callback used while it is open. The
/// menus are GUI screens; the manager talks to them through named commands,
/// signals, value outputs and scripts of owner "FE". Made by the
/// application with its GUI root and logic (neither owned). Main thread
/// only.
class ZORFrontEndManager {
 public:
  /// Makes the screens the manager owns; tests hand in their own.
  class Parts {
   public:
    virtual ~Parts() = default;
    virtual std::unique_ptr<ZORFrontEndExtras> CreateExtras(Gui::Gui* gui, ZORLogic* logic,
                                                            ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndLoadSave> CreateLoadSave(Gui::Gui* gui, ZORLogic* logic,
                                                                ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndGfx> CreateGfx(Gui::Gui* gui, ZORLogic* logic,
                                                      ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndText> CreateText(Gui::Gui* gui, ZORLogic* logic,
                                                        ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndControls> CreateControls(Gui::Gui* gui, ZORLogic* logic,
                                                                ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndSound> CreateSound(Gui::Gui* gui, ZORLogic* logic,
                                                          ZORFrontEndManager* manager);
    virtual std::unique_ptr<ZORFrontEndDialog> CreateDialog(Gui::Gui* gui);
  };

  /// Seconds from a command to its effect.
  static constexpr float kCountdownSeconds = 0.5f;

  /// Makes the scene, the screens (through `parts`; null: the game's own),
  /// the outputs, commands and signals; hides the root layer.
  ZORFrontEndManager(Gui::Gui* gui, ZORLogic* logic, Parts* parts = nullptr);
  /// Puts the GUI's default sound callback back and takes everything down;
  /// the sound callback goes before the scene.
  virtual ~ZORFrontEndManager();
  ZORFrontEndManager(const ZORFrontEndManager&) = delete;
  ZORFrontEndManager& operator=(const ZORFrontEndManager&) = delete;

  /// Once, at the application's start (`skip`: straight into a game); the
  /// application's loading screen gets the menus' font.
  virtual void Start(bool skip, ZORInputControllerPC* controller);
  /// One front-end frame of `seconds`; a `ZORFrontEndResult`.
  virtual std::int32_t Update(float seconds);

  /// The four ways in.
  virtual void ShowMainMenu(bool startMusic);
  virtual void ShowPauseMenu();
  virtual void ShowEndGame();
  void QuitToMain();
  /// Closes the front end.
  virtual void HideMenu();
  /// The window was asked to close: the exit question opens, unless the
  /// quit countdown runs.
  virtual void RequestExit();
  /// The level select shows while the debug mode is on.
  virtual void SetDebugMode(bool on);
  /// Enables the level scenes the scene disabled again.
  void RestoreLevelScenes() { m_scene.RestoreLevelScenes(); }

  // For the screens.
  virtual void DisableMouse();
  virtual void EnableMouse();
  /// True: the loading screen starts; false: the root layer fades out.
  virtual void ShowLoadingScreen(bool show);
  virtual void FadeInMenu();
  /// Back to the game after a level start or a load.
  virtual void LeaveToGame();

  // The commands.
  void OnGotoNewGame();
  void OnGotoQuit();
  void OnReturnToGame();
  void OnSetOptions();

  /// Runs the GUI script of that name (a slot of the owner "RunScript");
  /// nothing when there is none.
  static void RunScript(Gui::Gui* gui, const char* name);

  std::int32_t GetMode() const { return m_mode; }
  Gui::Layer* GetRootLayer() const { return m_pRootLayer; }
  Gui::Gui* GetGui() const { return m_pGui; }
  ZORLogic* GetLogic() const { return m_pLogic; }
  ZORInputControllerPC* GetInputController() const { return m_pInputController; }
  ZORFrontEndLoadSave* GetLoadSave() const { return m_pLoadSave.get(); }
  ZORFrontEndExtras* GetExtras() const { return m_pExtras.get(); }
  ZORFrontEndGfx* GetGfx() const { return m_pGfx.get(); }
  virtual ZORFrontEndText* GetText() const { return m_pText.get(); }
  ZORFrontEndControls* GetControls() const { return m_pControls.get(); }
  ZORFrontEndSound* GetSound() const { return m_pSound.get(); }
  virtual ZORFrontEndDialog* GetDialog() const { return m_pDialog.get(); }
  ZORFrontEndScene& GetScene() { return m_scene; }
  ZORFrontEndSoundCallback* GetSoundCallback() { return &m_soundCallback; }
  float GetNewGameCountdown() const { return m_newGameCountdown; }
  float GetQuitCountdown() const { return m_quitCountdown; }
  float GetBackToGameCountdown() const { return m_backToGameCountdown; }

 protected:
  /// Opens the front end in the mode set by the caller; fatal in game mode.
  void OpenMenu(bool startMusic);

 private:
  // The keyboard shortcuts of the menus.
  void HandleKeys();
  // "fe_state" when it is an integer variable.
  bool ReadState(std::int32_t& state) const;
  void SetRootVisible(bool visible);
  static void SetGameUIHidden(bool hidden);
  static void SetMouse(ZORInputControllerPC* controller, bool on);
  // Hands the menus' font to the application's loading screen.
  static void GiveLoadingScreenItsFont(Gui::Gui* gui);

  using CommandSlot = Gui::MessageSlot<ZORFrontEndManager, Gui::MessageEmpty>;
  std::unique_ptr<CommandSlot> m_pGotoNewGame;
  std::unique_ptr<CommandSlot> m_pGotoQuit;
  std::unique_ptr<CommandSlot> m_pReturnToGame;
  std::unique_ptr<CommandSlot> m_pQuitToMain;
  std::unique_ptr<CommandSlot> m_pSetOptions;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pShowPauseMenu;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pHideMenu;
  std::unique_ptr<Gui::ValueOut<Gui::GuiColour>> m_pColour;
  std::unique_ptr<Gui::ValueOut<Gui::GuiColour>> m_pHoverColour;
  std::unique_ptr<Gui::ValueOut<Gui::GuiColour>> m_pGreyedColour;
  std::unique_ptr<Gui::ValueOut<std::int32_t>> m_pTextSize;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pDisableLoad;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pDisableExtras;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pDisableConcept;
  std::int32_t m_mode = ZOR_FE_MODE_MAIN;
  Gui::Layer* m_pRootLayer = nullptr;
  std::unique_ptr<ZORFrontEndLoadSave> m_pLoadSave;
  std::unique_ptr<ZORFrontEndExtras> m_pExtras;
  std::unique_ptr<ZORFrontEndGfx> m_pGfx;
  std::unique_ptr<ZORFrontEndText> m_pText;
  std::unique_ptr<ZORFrontEndControls> m_pControls;
  std::unique_ptr<ZORFrontEndSound> m_pSound;
  std::unique_ptr<ZORFrontEndDialog> m_pDialog;
  ZORFrontEndScene m_scene;
  float m_backToGameCountdown = 0.0f;
  float m_newGameCountdown = 0.0f;
  float m_quitCountdown = 0.0f;
  ZORFrontEndSoundCallback m_soundCallback;
  ZORLogic* m_pLogic;
  Gui::Gui* m_pGui;
  ZORInputControllerPC* m_pInputController = nullptr;
  // Whether an opening hid the game's interface.
  bool m_bGameUIHidden = false;
};

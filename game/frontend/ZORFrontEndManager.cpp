/*
 * Runs the menus around a game: it opens and closes them, turns menu commands into game actions
 * and tells the application what to do next. The current mode decides which page an opening shows
 * and which keyboard shortcuts apply, so each way in sets the mode before the common opening code
 * runs. New game, quit and return commands only start a countdown; the per-frame update carries
 * them out when it ends and reports a result. Hiding undoes what opening changed in the GUI, the
 * scene and the sound, but leaves the mode to its callers. The GUI, the logic and the input
 * controller are borrowed pointers, and missing ones are skipped.
 */
#include "game/frontend/ZORFrontEndManager.h"

#include "engine/core/QyApp.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyInputManager.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORLoadingThread.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/frontend/ZORFrontEndControls.h"
#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndSound.h"
#include "game/frontend/ZORFrontEndText.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "game/logic/ZORLogic.h"
#include "gui/DataManager.h"
#include "gui/EventManager.h"
#include "gui/GYParam.h"
#include "gui/Gui.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/Layer.h"
#include "gui/Slot.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kFrontEndManagerOwner = "FE";
constexpr const char* kRootLayer = "FEL_Root_Layer";
// The manager only reads this script variable, to tell which page or question is open when a key
// is released.
constexpr const char* kStateVariable = "fe_state";
// The menus' text size.
constexpr std::int32_t kTextSize = 24;

// The scripts of the screen files the manager runs.
constexpr const char* kConfirmQuitToMain = "FE_Confirm_QuitToMain";
constexpr const char* kQuitToMainCancel = "FE_QuitToMain_Cancel";
constexpr const char* kQuitToMainAccept = "FE_QuitToMain_Accept";
constexpr const char* kFadeInMain = "FE_FadeIn_Main";
constexpr const char* kFadeInPause = "FE_FadeIn_Pause";
constexpr const char* kConfirmExitGame = "FE_Confirm_ExitGame";
constexpr const char* kExitGameCancel = "FE_ExitGame_Cancel";
constexpr const char* kExitGameAccept = "FE_ExitGame_Accept";
constexpr const char* kCloseKeyPress = "FE_CloseKeyPress";
constexpr const char* kHideModals = "FE_HideModals";
constexpr const char* kShowMain = "FE_Show_Main";

// Engine key codes (USB HID usages).
constexpr std::uint32_t kEscape = 41;
constexpr std::uint32_t kReturn = 40;
constexpr std::uint32_t kLeftControl = 224;

// The new game's section, chapter and set.
constexpr const char* kNewGameSection = "newyork";
constexpr const char* kNewGameChapter = "c1_start";
constexpr const char* kNewGameSet = "newyork_set1";

Gui::GuiColour Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  Gui::GuiColour colour;
  colour.red = red;
  colour.green = green;
  colour.blue = blue;
  colour.alpha = alpha;
  return colour;
}

// Null without an input manager, and also when the device in slot 0 is not a QyBaseKeyboard.
const QyBaseKeyboard* EngineKeyboard() {
  QyInputManager* input = QyInputManager::Find();
  return input ? dynamic_cast<const QyBaseKeyboard*>(input->GetKeyboardSlot(0)) : nullptr;
}

// Counts a countdown down; true on the frame it runs out.
bool CountDown(float& countdown, float seconds) {
  // Zero means idle, so a countdown that has run out reports true once and then stays quiet until
  // it is set again.
  if (countdown <= 0.0f) return false;
  countdown -= seconds;
  if (countdown > 0.0f) return false;
  // Clamped to exactly zero because RequestExit compares with 0.0f to see whether a countdown
  // runs. With 0.5 and frames of 0.2 seconds the value goes 0.3, 0.1, then -0.1, which becomes 0
  // and returns true on the third frame.
  countdown = 0.0f;
  return true;
}

}  // namespace

// The factories are defined here because the header only forward-declares the screen classes, and
// make_unique needs the complete types. A subclass may replace one of them and inherit the rest.
std::unique_ptr<ZORFrontEndExtras> ZORFrontEndManager::Parts::CreateExtras(Gui::Gui* gui, ZORLogic* logic,
                                                                           ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndExtras>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndLoadSave> ZORFrontEndManager::Parts::CreateLoadSave(Gui::Gui* gui, ZORLogic* logic,
                                                                               ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndLoadSave>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndGfx> ZORFrontEndManager::Parts::CreateGfx(Gui::Gui* gui, ZORLogic* logic,
                                                                     ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndGfx>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndText> ZORFrontEndManager::Parts::CreateText(Gui::Gui* gui, ZORLogic* logic,
                                                                       ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndText>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndControls> ZORFrontEndManager::Parts::CreateControls(Gui::Gui* gui, ZORLogic* logic,
                                                                               ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndControls>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndSound> ZORFrontEndManager::Parts::CreateSound(Gui::Gui* gui, ZORLogic* logic,
                                                                         ZORFrontEndManager* manager) {
  return std::make_unique<ZORFrontEndSound>(gui, logic, manager);
}
std::unique_ptr<ZORFrontEndDialog> ZORFrontEndManager::Parts::CreateDialog(Gui::Gui* gui) {
  return std::make_unique<ZORFrontEndDialog>(gui);
}

ZORFrontEndManager::ZORFrontEndManager(Gui::Gui* gui, ZORLogic* logic, Parts* parts)
    : m_scene(gui), m_pLogic(logic), m_pGui(gui) {
  // The factory is used only inside this constructor, so a caller's Parts need not outlive it.
  Parts defaults;
  Parts& make = parts ? *parts : defaults;
  // The screens receive `this` while it is still being built: the later screens, the signals and
  // the root layer are null at this point. A screen's constructor may keep the pointer but must
  // not call back into the manager for them.
  m_pExtras = make.CreateExtras(gui, logic, this);
  m_pLoadSave = make.CreateLoadSave(gui, logic, this);
  m_pGfx = make.CreateGfx(gui, logic, this);
  m_pText = make.CreateText(gui, logic, this);
  m_pControls = make.CreateControls(gui, logic, this);
  m_pSound = make.CreateSound(gui, logic, this);
  m_pDialog = make.CreateDialog(gui);

  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pColour = std::make_unique<Gui::ValueOut<Gui::GuiColour>>(values, kFrontEndManagerOwner, "T_COLOUR");
  m_pColour->Set(Colour(188, 157, 70, 255));
  m_pHoverColour =
      std::make_unique<Gui::ValueOut<Gui::GuiColour>>(values, kFrontEndManagerOwner, "T_HOVER_COLOUR");
  m_pHoverColour->Set(Colour(255, 255, 255, 255));
  m_pGreyedColour =
      std::make_unique<Gui::ValueOut<Gui::GuiColour>>(values, kFrontEndManagerOwner, "T_GREYED_COLOUR");
  // The same red, green and blue as the normal text colour, with alpha 150 instead of 255, so
  // about 59 percent opaque.
  m_pGreyedColour->Set(Colour(188, 157, 70, 150));
  m_pTextSize = std::make_unique<Gui::ValueOut<std::int32_t>>(values, kFrontEndManagerOwner, "T_SZ");
  m_pTextSize->Set(kTextSize);

  m_pRootLayer = gui ? gui->FindLayer(kRootLayer) : nullptr;
  // This hides the whole tree, while SetRootVisible later calls the plain SetVisible on the root
  // alone. The page itself is brought up by a script or signal in OpenMenu.
  if (m_pRootLayer) m_pRootLayer->SetVisibleRecursive(false);

  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  m_pGotoNewGame = std::make_unique<CommandSlot>(events, kFrontEndManagerOwner, "GotoNewGame", this,
                                                 &ZORFrontEndManager::OnGotoNewGame);
  m_pGotoQuit = std::make_unique<CommandSlot>(events, kFrontEndManagerOwner, "GotoQuit", this,
                                              &ZORFrontEndManager::OnGotoQuit);
  m_pSetOptions = std::make_unique<CommandSlot>(events, kFrontEndManagerOwner, "SetOptions", this,
                                                &ZORFrontEndManager::OnSetOptions);
  m_pReturnToGame = std::make_unique<CommandSlot>(events, kFrontEndManagerOwner, "ReturnToGame", this,
                                                  &ZORFrontEndManager::OnReturnToGame);
  // Bound straight to the public method, so this command takes effect without a countdown.
  m_pQuitToMain = std::make_unique<CommandSlot>(events, kFrontEndManagerOwner, "QuitToMain", this,
                                                &ZORFrontEndManager::QuitToMain);
  m_pShowPauseMenu.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kFrontEndManagerOwner, "ShowPauseMenu"));
  m_pHideMenu.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kFrontEndManagerOwner, "HideMenu"));
  m_pDisableLoad.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndManagerOwner, "DisableLoad"));
  m_pDisableExtras.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndManagerOwner, "DisableExtras"));
  m_pDisableConcept.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndManagerOwner, "DisableConcept"));

  // The scene keeps using a member that is declared after it and is therefore destroyed before it.
  // The destructor has to clear this pointer for that reason.
  m_scene.SetSoundCallback(&m_soundCallback);
}

// The loading screen writes with the menus' font: the screen file's default
// font, at four times the menus' text size as its size value (the word takes
// a quarter). It is handed over as it is, not as a GUI screen or layer,
// which the screen file's layers or a lookup by name could be mistaken for.
void ZORFrontEndManager::GiveLoadingScreenItsFont(Gui::Gui* gui) {
  ZORApplication* app = ZORApplication::Find();
  ZORLoadingThread* loading = app ? app->FindLoadingScreen() : nullptr;
  if (!gui || !loading) return;
  // The size value is 4 * 24 = 96, and a quarter of that gives the word the menus' 24 again.
  loading->SetFrontEndFont(gui->GetDataManager().GetDefaultFont(), 4.0f * static_cast<float>(kTextSize));
}

ZORFrontEndManager::~ZORFrontEndManager() {
  // The GUI is not owned and may live on, so it must not keep a pointer to the callback member.
  if (m_pGui) m_pGui->SetSoundCallback(nullptr);
  // The command slots call methods that use the screens, for example OnSetOptions with m_pGfx, so
  // the slots go before the screens do.
  m_pGotoNewGame.reset();
  m_pGotoQuit.reset();
  m_pReturnToGame.reset();
  m_pQuitToMain.reset();
  m_pSetOptions.reset();
  m_pShowPauseMenu.reset();
  // From here on OpenMenu and HideMenu must not be called, since both use this signal without a
  // null check. That includes calls from the destructors of the screens below.
  m_pHideMenu.reset();
  m_pColour.reset();
  m_pHoverColour.reset();
  m_pGreyedColour.reset();
  m_pTextSize.reset();
  m_pLoadSave.reset();
  m_pExtras.reset();
  m_pGfx.reset();
  m_pText.reset();
  m_pControls.reset();
  m_pSound.reset();
  m_pDialog.reset();
  m_pDisableLoad.reset();
  m_pDisableExtras.reset();
  m_pDisableConcept.reset();
  ZORApplication* app = ZORApplication::Find();
  if (ZORAudioEffectManager* effects = app ? app->FindAudioEffectManager() : nullptr)
    effects->DestroyGuiEffectPool();
  // The sound callback goes before the scene, whose destructor hides it:
  // the scene must not reach the callback's released instances then (the
  // callback releases them itself).
  m_scene.SetSoundCallback(nullptr);
}

void ZORFrontEndManager::Start(bool skip, ZORInputControllerPC* controller) {
  // Until this is set, EnableMouse and DisableMouse do nothing and HandleKeys returns early.
  m_pInputController = controller;
  if (m_pRootLayer && m_pGui) m_pGui->ConnectLinks(m_pRootLayer);
  GiveLoadingScreenItsFont(m_pGui);
  // Without `skip` the mode stays at the main menu but nothing is opened here; the caller still
  // has to call ShowMainMenu.
  if (skip) {
    m_mode = ZOR_FE_MODE_GAME;
    HideMenu();
  }
  m_pExtras->Init();
  m_pLoadSave->RefreshLists();
  m_pGfx->Init();
  m_pControls->Start();
  m_pText->Start();
  m_pSound->Start();
  m_pDialog->Start();
  Gui::MessageBool enabled;
  enabled.value = false;
  m_pDisableConcept->Send(enabled);
}

void ZORFrontEndManager::SetRootVisible(bool visible) {
  if (m_pRootLayer) m_pRootLayer->SetVisible(visible);
}

// Leaves m_bGameUIHidden alone; OpenMenu and HideMenu keep that flag in step themselves.
void ZORFrontEndManager::SetGameUIHidden(bool hidden) {
  if (ZORApplication* app = ZORApplication::Find()) app->SetGameUIVisible(!hidden);
}

void ZORFrontEndManager::SetMouse(ZORInputControllerPC* controller, bool on) {
  ZORMouseController* mouse = controller ? controller->GetMouseController() : nullptr;
  if (!mouse) return;
  if (on) {
    mouse->Enable();
  } else {
    mouse->Disable();
  }
}

void ZORFrontEndManager::DisableMouse() {
  SetMouse(m_pInputController, false);
}

void ZORFrontEndManager::EnableMouse() {
  SetMouse(m_pInputController, true);
}

// The two cases are not opposites: false fades the menus out and does not stop a loading screen
// that was started with true.
void ZORFrontEndManager::ShowLoadingScreen(bool show) {
  if (show) {
    ZORApplication* app = ZORApplication::Find();
    if (ZORLoadingThread* loading = app ? app->FindLoadingScreen() : nullptr) loading->SetActive(true);
  } else if (m_pRootLayer) {
    m_pRootLayer->Fade(false);
  }
}

void ZORFrontEndManager::FadeInMenu() {
  if (m_pRootLayer) m_pRootLayer->Fade(true);
}

// Does at once what Update does when the return countdown ends, but yields no result, so the
// calling screen has to report the change itself.
void ZORFrontEndManager::LeaveToGame() {
  if (m_pLogic) m_pLogic->ResumeAudioNodes();
  m_mode = ZOR_FE_MODE_GAME;
  HideMenu();
}

void ZORFrontEndManager::OpenMenu(bool startMusic) {
  // Saving is also disabled when there is no logic to ask.
  m_pLoadSave->SetSaveDisabled(!(m_pLogic && m_pLogic->IsSaveAllowed()));
  if (m_pGui) m_pGui->SetSoundCallback(&m_soundCallback);
  SetRootVisible(true);
  SetGameUIHidden(true);
  // Remembered so that HideMenu shows the game's interface again only after an opening has hidden
  // it.
  m_bGameUIHidden = true;
  // Sent before the switch below, so that it clears what was open earlier and cannot act on the
  // page about to be shown.
  m_pHideMenu->EmitEmpty();
  m_pDialog->OnMenuChange();
  EnableMouse();
  switch (m_mode) {
    case ZOR_FE_MODE_MAIN:
      RunScript(m_pGui, kShowMain);
      break;
    case ZOR_FE_MODE_PAUSE:
      m_pShowPauseMenu->EmitEmpty();
      break;
    // No page is opened for this mode; the credits started at the end of this method take its
    // place.
    case ZOR_FE_MODE_END_GAME:
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "FALSE");
      // A caller that forgot to set the mode ends here, before the scene is shown or music starts.
      return;
  }
  m_scene.Show();
  // The pause menu gets no music even though ShowPauseMenu passes true.
  if (startMusic && m_mode != ZOR_FE_MODE_PAUSE) {
    // Stopping first restarts the music instead of adding a second instance to one that may
    // already play.
    m_soundCallback.Stop(FE_SOUND_MENU_MUSIC);
    m_soundCallback.Play(FE_SOUND_MENU_MUSIC);
  }
  if (m_mode == ZOR_FE_MODE_END_GAME) {
    m_pExtras->StartEndCredits();
    // The end-of-game mode lasts only for this call. It is replaced after the tests above have
    // used it, and from then on the shortcuts of the main menu apply.
    m_mode = ZOR_FE_MODE_MAIN;
  }
}

void ZORFrontEndManager::ShowMainMenu(bool startMusic) {
  if (m_pLogic) {
    m_pLogic->Restart();
    // Nodes paused by ShowPauseMenu belong to the game being left, so a later ResumeAudioNodes
    // must not bring them back.
    m_pLogic->ForgetPausedAudioNodes();
  }
  EnableMouse();
  m_mode = ZOR_FE_MODE_MAIN;
  OpenMenu(startMusic);
}

// Takes the same steps as ShowMainMenu(false) without going through that virtual method, so an
// override of it does not see this path.
void ZORFrontEndManager::QuitToMain() {
  if (m_pLogic) {
    m_pLogic->Restart();
    m_pLogic->ForgetPausedAudioNodes();
  }
  EnableMouse();
  m_mode = ZOR_FE_MODE_MAIN;
  OpenMenu(false);
}

void ZORFrontEndManager::ShowPauseMenu() {
  // Balanced by ResumeAudioNodes in LeaveToGame and Update, or dropped by ForgetPausedAudioNodes
  // on the way to the main menu.
  if (m_pLogic) m_pLogic->PauseAudioNodes();
  m_mode = ZOR_FE_MODE_PAUSE;
  OpenMenu(true);
}

void ZORFrontEndManager::ShowEndGame() {
  if (m_pLogic) m_pLogic->Restart();
  EnableMouse();
  m_mode = ZOR_FE_MODE_END_GAME;
  OpenMenu(false);
}

// Does not touch m_mode: a caller that closes the menus for play sets ZOR_FE_MODE_GAME first, as
// Start, LeaveToGame and Update do.
void ZORFrontEndManager::HideMenu() {
  if (m_pGui) m_pGui->SetSoundCallback(nullptr);
  if (m_pRootLayer) m_pRootLayer->SetVisibleRecursive(false);
  // Only what an opening hid is shown again: a start straight into a game
  // leaves the interface as the application set it up.
  if (m_bGameUIHidden) SetGameUIHidden(false);
  // Cleared so that a second call in a row leaves the interface as it is.
  m_bGameUIHidden = false;
  m_pHideMenu->EmitEmpty();
  m_pDialog->OnMenuChange();
  m_scene.Hide();
  m_soundCallback.StopAll();
}

void ZORFrontEndManager::SetDebugMode(bool on) {
  m_pExtras->ShowLevelSelect(on);
}

// Only the fade, the silence and the mouse change happen now; the chapter starts in Update half a
// second later. A repeated command sets the countdown back to its full length.
void ZORFrontEndManager::OnGotoNewGame() {
  if (m_pRootLayer) m_pRootLayer->Fade(false);
  m_soundCallback.StopAll();
  DisableMouse();
  m_newGameCountdown = kCountdownSeconds;
}

void ZORFrontEndManager::OnGotoQuit() {
  DisableMouse();
  // While this runs, RequestExit does nothing, so the exit question cannot open over a quit
  // already under way.
  m_quitCountdown = kCountdownSeconds;
}

// The pause menu stays open in its mode until the countdown ends; Update then resumes the audio
// and hides it.
void ZORFrontEndManager::OnReturnToGame() {
  if (m_pRootLayer) m_pRootLayer->Fade(false);
  DisableMouse();
  m_backToGameCountdown = kCountdownSeconds;
}

void ZORFrontEndManager::OnSetOptions() {
  m_pGfx->ShowCurrentSettings();
}

void ZORFrontEndManager::RunScript(Gui::Gui* gui, const char* name) {
  if (!gui || !name) return;
  Gui::SlotBase* slot = gui->GetEventManager().FindSlot("RunScript", name);
  // A slot of that name that carries another message type is skipped just like a missing one.
  if (Gui::Slot<Gui::MessageEmpty>* script = slot ? Gui::AsSlot<Gui::MessageEmpty>(slot) : nullptr) {
    Gui::MessageEmpty message;
    script->Invoke(message);
  }
}

bool ZORFrontEndManager::ReadState(std::int32_t& state) const {
  if (!m_pGui) return false;
  const Gui::GuiScriptManager::ScriptGlobals* global = m_pGui->GetScriptManager().FindGlobal(kStateVariable);
  // The type is checked before GetInt; on false the caller's `state` keeps its old value.
  if (!global || global->param.GetType() != Gui::GYParam::kInt) return false;
  state = global->param.GetInt();
  return true;
}

void ZORFrontEndManager::HandleKeys() {
  const QyBaseKeyboard* keyboard = EngineKeyboard();
  if (!m_pInputController || !keyboard) return;
  const char* script = nullptr;
  std::int32_t state = 0;
  // Keys act on release, and Escape with left Control held is ignored. If Escape and Return are
  // released in the same frame, only Escape counts.
  if (keyboard->WasReleased(kEscape) && !keyboard->IsDown(kLeftControl)) {
    if (!ReadState(state)) return;
    if (m_mode == ZOR_FE_MODE_PAUSE) {
      // Example for the pause menu: at state 1 Escape opens the question about quitting to the
      // main menu, at state 3 it cancels that question, and at state 4 it runs nothing.
      script = state == 1   ? kConfirmQuitToMain
               : state == 2 ? kFadeInPause
               : state == 3 ? kQuitToMainCancel
                            : nullptr;
    } else if (m_mode == ZOR_FE_MODE_MAIN) {
      // The main menu uses 4 rather than 3 for its question, so the mode has to be checked along
      // with the state.
      script = state == 1   ? kConfirmExitGame
               : state == 2 ? kFadeInMain
               : state == 4 ? kExitGameCancel
                            : nullptr;
    }
  } else if (keyboard->WasReleased(kReturn)) {
    if (!ReadState(state)) return;
    // Return accepts only an open question; in other states it runs no script from here.
    if (m_mode == ZOR_FE_MODE_PAUSE && state == 3) script = kQuitToMainAccept;
    if (m_mode == ZOR_FE_MODE_MAIN && state == 4) script = kExitGameAccept;
  }
  if (script) RunScript(m_pGui, script);
}

// Keys come first, then the countdowns, then the screens. The extras and load screens are updated
// even on a frame where a countdown ends.
std::int32_t ZORFrontEndManager::Update(float seconds) {
  HandleKeys();
  std::int32_t result = ZOR_FE_RESULT_NONE;
  if (CountDown(m_backToGameCountdown, seconds)) {
    if (m_pLogic) m_pLogic->ResumeAudioNodes();
    m_mode = ZOR_FE_MODE_GAME;
    HideMenu();
    result = ZOR_FE_RESULT_BACK_TO_GAME;
  }
  if (CountDown(m_newGameCountdown, seconds)) {
    if (m_pLogic) m_pLogic->StartChapter(kNewGameSection, kNewGameChapter, kNewGameSet);
    // Activated before HideMenu takes the menus away, so the loading screen is already on its way
    // when they disappear.
    ShowLoadingScreen(true);
    if (m_pLogic) m_pLogic->ResumeAudioNodes();
    m_mode = ZOR_FE_MODE_GAME;
    HideMenu();
    // Replaces a return to the game if both countdowns end in the same frame.
    result = ZOR_FE_RESULT_START_GAME;
  }
  // Quitting sets no result of its own: the application is asked to stop, and the front end goes
  // on until it does.
  if (CountDown(m_quitCountdown, seconds)) {
    if (XQPlatform* platform = XQPlatform::FindPlatform()) platform->SetUserInt(1);
    if (QyApp* app = QyApp::Find()) app->RequestStop();
  }
  const std::int32_t extras = m_pExtras->Update(seconds);
  const std::int32_t loadSave = m_pLoadSave->Update(seconds);
  // Both updates have run before either result is looked at, so neither screen misses a frame. A
  // loaded game outranks a start from the extras, and both outrank the countdown results.
  if (loadSave == ZOR_FE_RESULT_GAME_LOADED) return ZOR_FE_RESULT_GAME_LOADED;
  if (extras == ZOR_FE_RESULT_START_GAME) return ZOR_FE_RESULT_START_GAME;
  return result;
}

void ZORFrontEndManager::RequestExit() {
  // CountDown leaves exactly 0 when idle, so any other value means a quit is pending.
  if (m_quitCountdown != 0.0f) return;
  // A key request still open in the controls screen is dropped before its window is closed by the
  // script below.
  m_pControls->CancelKeyRequest();
  // The order matters: open dialogs, the key window and the quit-to-main question are closed
  // before the exit question opens last. Nothing quits here; only OnGotoQuit starts the quit
  // countdown.
  for (const char* script : {kHideModals, kCloseKeyPress, kQuitToMainCancel, kConfirmExitGame})
    RunScript(m_pGui, script);
}

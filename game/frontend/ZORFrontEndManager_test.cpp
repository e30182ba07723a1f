#include "game/frontend/ZORFrontEndManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyInputManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "gui/EventManager.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/Layer.h"
#include "gui/Slot.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

// The key codes double as indices into the keyboard's current and released arrays.
constexpr std::uint32_t kEscape = 41;
constexpr std::uint32_t kReturn = 40;
constexpr std::uint32_t kLeftControlScancode = 224;

// A keyboard whose keys the test releases for one update.
class TestKeyboard final : public QyBaseKeyboard {
 public:
  // Clears both arrays before setting the given keys, so a call describes the whole keyboard and
  // nothing carries over from the call before. Passing `{kEscape}, {}` therefore also lets go of a
  // control key held earlier.
  void Release(std::initializer_list<std::uint32_t> released, std::initializer_list<std::uint32_t> held) {
    for (auto& entry : m_auiCurrent) entry = 0;
    for (auto& entry : m_auiReleased) entry = 0;
    for (std::uint32_t key : released) m_auiReleased[key] = 1;
    for (std::uint32_t key : held) m_auiCurrent[key] = 1;
  }
};

// A GUI script of the screen files: a slot of the owner "RunScript" that
// records its name when it runs.
class RecordedScript final : public Gui::Slot<Gui::MessageEmpty> {
 public:
  // Registering under "RunScript" makes the manager find this slot when it runs the script of that
  // name. `ran` is borrowed and has to outlive the slot.
  RecordedScript(Gui::EventManager* events, const char* name, Strings* ran) : m_name(name), m_ran(ran) {
    Register(events, "RunScript", name);
  }
  void Invoke(Gui::MessageEmpty& /*message*/) override { m_ran->push_back(m_name); }

 private:
  std::string m_name;
  Strings* m_ran;
};

// The manager opens the menu in any mode the test sets.
class OpenableManager final : public ZORFrontEndManager {
 public:
  using ZORFrontEndManager::OpenMenu;
  using ZORFrontEndManager::ZORFrontEndManager;
};

// Just these names leave a trace in `ran`. A script the manager runs under a name missing here
// goes unrecorded, so an empty `ran` means "none of these".
constexpr const char* kScripts[] = {"FE_Confirm_QuitToMain", "FE_QuitToMain_Cancel", "FE_QuitToMain_Accept",
                                    "FE_FadeIn_Main",        "FE_FadeIn_Pause",      "FE_Confirm_ExitGame",
                                    "FE_ExitGame_Cancel",    "FE_ExitGame_Accept",   "FE_CloseKeyPress",
                                    "FE_HideModals",         "FE_Show_Main"};

class ZORFrontEndManagerTest : public ::testing::Test {
 protected:
  ZORFrontEndManagerTest() {
    input.CreateNullDevices();
    keyboard = new TestKeyboard;
    input.AddDevice(keyboard);
    for (const char* name : kScripts)
      recorded.push_back(std::make_unique<RecordedScript>(&gui.Root().GetEventManager(), name, &ran));
  }
  // The manager has to go before the audio and input shutdowns. Member destruction would come too
  // late for that, as it starts after this body has finished.
  ~ZORFrontEndManagerTest() override {
    manager.reset();
    audio.PreShutdown();
    input.Shutdown();
  }

  // Replaces the manager with a freshly started one in main mode, on the fixture's GUI root unless
  // another is given. The explicit reset matters because make_unique would otherwise build the new
  // manager while the old one still had its slots registered.
  OpenableManager& Make(Gui::Gui* root = nullptr) {
    // One manager's commands and signals at a time on a GUI root.
    manager.reset();
    manager = std::make_unique<OpenableManager>(root ? root : &gui.Root(), &world.Logic(), &screens);
    manager->Start(false, &controller);
    // Drops what Start itself recorded, so that a test can compare the complete log with just its
    // own steps.
    ran.clear();
    screens.log.clear();
    return *manager;
  }
  // Invokes a manager command the way a GUI signal would, through its slot on the fixture's root.
  // The ASSERT ends this helper but not the calling test, which carries on after a missing slot.
  void Command(const char* name) {
    Gui::SlotBase* slot = gui.Root().GetEventManager().FindSlot("FE", name);
    ASSERT_NE(slot, nullptr) << name;
    Gui::MessageEmpty message;
    Gui::AsSlot<Gui::MessageEmpty>(slot)->Invoke(message);
  }
  // Sets the page number that the menu keys look at. The global belongs to the GUI root, so it
  // survives a new Make in the same test.
  void SetState(std::int32_t state) { gui.Root().GetScriptManager().SetGlobal("fe_state", state); }
  // A recording sound named as the menu music, made into the callback's bank.
  RecordingAudioNode* LoadMusic() {
    // Needs a manager from Make. The instance has to be in the audio manager before LoadSounds
    // runs, because that call fills the callback's banks from what is there. The result is null
    // when the bank holds no recording node.
    auto* definition = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
    definition->SetName("music_def");
    audio.AppendDefNode(definition);
    QyNodePtr made;
    definition->CreateInstance(made, 0, "Rez_ErireVad:0", nullptr);
    audio.AddSgNode(static_cast<QySgNode*>(made.Get()));
    manager->GetSoundCallback()->LoadSounds();
    return dynamic_cast<RecordingAudioNode*>(
        manager->GetSoundCallback()->GetBank(FE_SOUND_MENU_MUSIC).instances[0].Get());
  }

  GameLogicWorld world{"", {}};
  // The screen file names a layer as the loading screen's font once came
  // from: "fe_main".
  InterfaceGui gui{{"FEL_Root_Layer", "fe_main"}};
  RecordingFrontEndScreens screens;
  QyInputManager input;
  QyAudioManager audio;
  TestKeyboard* keyboard = nullptr;
  ZORInputControllerPC controller{1};
  Strings ran;
  std::vector<std::unique_ptr<RecordedScript>> recorded;
  // Declared last so that it is destroyed first, while the GUI, the world and the screens it was
  // given still exist.
  std::unique_ptr<OpenableManager> manager;
};

// Builds the manager by hand because Make would clear the log of Start, which is what is compared
// here. The root layer is already hidden after construction, before Start.
TEST_F(ZORFrontEndManagerTest, StartLetsTheScreensReadTheirSettingsInOrder) {
  manager = std::make_unique<OpenableManager>(&gui.Root(), &world.Logic(), &screens);
  EXPECT_FALSE(gui.Layer("FEL_Root_Layer")->IsVisible());
  manager->Start(false, &controller);
  EXPECT_EQ(screens.log, (Strings{"extras.Init", "loadSave.RefreshLists", "gfx.Init", "controls.Start",
                                  "text.Start", "sound.Start", "dialog.Start"}));
  EXPECT_EQ(manager->GetInputController(), &controller);
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_MAIN);

  // A start straight into a game closes the front end first.
  screens.log.clear();
  manager.reset();
  manager = std::make_unique<OpenableManager>(&gui.Root(), &world.Logic(), &screens);
  manager->Start(true, &controller);
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_GAME);
  // Looks at the first entry alone: closing must come before the screens read their settings.
  EXPECT_EQ(screens.log.front(), "dialog.OnMenuChange");
}

// The manager adds no layer of its own to the GUI: a GUI script that fades
// or shows the screen file's layer "fe_main" by its name reaches that layer.
TEST_F(ZORFrontEndManagerTest, TheScreenFilesLayerNamedFeMainIsTheOneTheScriptsFind) {
  // Taken before the manager exists, so a second "fe_main" layer added by the manager would show
  // up below as a different pointer.
  Gui::Layer* fromTheFile = gui.Layer("fe_main");
  ASSERT_NE(fromTheFile, nullptr);
  Make();
  Gui::Layer* found = gui.Root().GetScriptManager().FindLayer("fe_main");
  EXPECT_EQ(found, fromTheFile);
  ASSERT_NE(found, nullptr);
  found->SetVisible(true);
  EXPECT_TRUE(fromTheFile->IsVisible());
}

// Each row gets a new manager, but the GUI root and its "fe_state" are shared, so the order of the
// rows matters for the last one.
TEST_F(ZORFrontEndManagerTest, TheMenuKeysRunTheScriptOfTheModeAndPage) {
  struct Case {
    const char* name;
    bool pause;
    std::int32_t state;  // -1: no "fe_state"
    std::initializer_list<std::uint32_t> released;
    std::initializer_list<std::uint32_t> held;
    const char* script;  // null: none
  };
  const Case cases[] = {
      {"main, escape, page 1", false, 1, {kEscape}, {}, "FE_Confirm_ExitGame"},
      {"main, escape, page 2", false, 2, {kEscape}, {}, "FE_FadeIn_Main"},
      {"main, escape, page 3", false, 3, {kEscape}, {}, nullptr},
      {"main, escape, page 4", false, 4, {kEscape}, {}, "FE_ExitGame_Cancel"},
      {"main, return, page 4", false, 4, {kReturn}, {}, "FE_ExitGame_Accept"},
      {"main, return, page 1", false, 1, {kReturn}, {}, nullptr},
      {"pause, escape, page 1", true, 1, {kEscape}, {}, "FE_Confirm_QuitToMain"},
      {"pause, escape, page 2", true, 2, {kEscape}, {}, "FE_FadeIn_Pause"},
      {"pause, escape, page 3", true, 3, {kEscape}, {}, "FE_QuitToMain_Cancel"},
      {"pause, return, page 3", true, 3, {kReturn}, {}, "FE_QuitToMain_Accept"},
      {"escape with left control held", false, 1, {kEscape}, {kLeftControlScancode}, nullptr},
      // Escape fired: Return in the same frame does not count.
      {"escape and return, page 4", false, 4, {kEscape, kReturn}, {}, "FE_ExitGame_Cancel"},
      // Escape is held back by control, so Return counts.
      {"control escape and return, page 4",
       false,
       4,
       {kEscape, kReturn},
       {kLeftControlScancode},
       "FE_ExitGame_Accept"},
      {"a text page variable", false, -1, {kEscape}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    if (c.pause) {
      manager->ShowPauseMenu();
    } else {
      manager->ShowMainMenu(false);
    }
    // Opening the main menu runs FE_Show_Main, which must not count as the key's script.
    ran.clear();
    // A negative state leaves the global as the previous row left it. The last row thus runs with
    // the text "1" set further down, and would not test a text variable if it stood first.
    if (c.state >= 0) SetState(c.state);
    keyboard->Release(c.released, c.held);
    manager->Update(0.01f);
    // Compares the whole list, so a second script run in the same frame fails the row as well.
    EXPECT_EQ(ran, c.script ? Strings{c.script} : Strings{});
    // The text reads like page 1, where Escape in main mode would run FE_Confirm_ExitGame. That
    // nothing runs shows that the type of the variable counts and not just its content.
    if (Gui::GuiScriptManager::ScriptGlobals* global = gui.Root().GetScriptManager().FindGlobal("fe_state"))
      global->param.SetString("1");  // a text page variable runs nothing
    keyboard->Release({kEscape}, {});
    ran.clear();
    manager->Update(0.01f);
    EXPECT_EQ(ran, Strings{});
  }
}

// The same mode, page and key as the first row of the table above, which runs a script there; the
// null controller is the one difference.
TEST_F(ZORFrontEndManagerTest, NoControllerMeansNoMenuKeys) {
  manager = std::make_unique<OpenableManager>(&gui.Root(), &world.Logic(), &screens);
  manager->Start(false, nullptr);
  manager->ShowMainMenu(false);
  SetState(1);
  ran.clear();
  keyboard->Release({kEscape}, {});
  manager->Update(0.01f);
  EXPECT_EQ(ran, Strings{});
}

// The first command leaves 0.25 s after its update, and the second sets 0.5 s again. Four frames
// of 0.125 s use that up, so the 2 stands in fourth place; without the restart it would stand in
// second. The zeros after it show that the first command starts no game of its own.
TEST_F(ZORFrontEndManagerTest, TwoNewGameCommandsWithinTheCountdownStartOneGame) {
  Make().ShowMainMenu(false);
  Command("GotoNewGame");
  EXPECT_EQ(manager->Update(0.25f), ZOR_FE_RESULT_NONE);
  Command("GotoNewGame");  // restarts the countdown at 0.5 s
  std::vector<std::int32_t> results;
  results.reserve(8);
  for (int frame = 0; frame < 8; ++frame) results.push_back(manager->Update(0.125f));
  EXPECT_EQ(results, (std::vector<std::int32_t>{0, 0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(world.Logic().GetRequestedSection(), "newyork");
  EXPECT_EQ(world.Logic().GetRequestedChapter(), "c1_start");
  EXPECT_EQ(world.Logic().GetRequestedSet(), "newyork_set1");
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_GAME);
  EXPECT_FALSE(gui.Layer("FEL_Root_Layer")->IsVisible());
}

// The fade begins with the command, while the mode stays at pause until the countdown ends: 0.4 s
// leaves about 0.1 s, which the next step uses up. The last update shows that the result is
// reported once.
TEST_F(ZORFrontEndManagerTest, ReturnToGameLeavesThePauseMenuAfterItsCountdown) {
  Make().ShowPauseMenu();
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_PAUSE);
  Command("ReturnToGame");
  EXPECT_EQ(gui.Layer("FEL_Root_Layer")->GetTargetAlpha(), 0.0f);  // fading out
  EXPECT_EQ(manager->Update(0.4f), ZOR_FE_RESULT_NONE);
  EXPECT_EQ(manager->Update(0.1f), ZOR_FE_RESULT_BACK_TO_GAME);
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_GAME);
  EXPECT_EQ(manager->Update(0.1f), ZOR_FE_RESULT_NONE);
}

// The second update brings the total to 0.6 s, past the 0.5 s countdown, in the same frame in
// which the load screen reports a loaded game. One result can be returned, and it has to be the
// loaded game.
TEST_F(ZORFrontEndManagerTest, ALoadedGameWinsOverACountdownOfTheSameFrame) {
  Make().ShowMainMenu(false);
  Command("GotoNewGame");
  screens.loadSaveResults = {0, ZOR_FE_RESULT_GAME_LOADED};
  screens.extrasResults = {0, ZOR_FE_RESULT_START_GAME, ZOR_FE_RESULT_START_GAME};
  EXPECT_EQ(manager->Update(0.1f), ZOR_FE_RESULT_NONE);
  EXPECT_EQ(manager->Update(0.5f), ZOR_FE_RESULT_GAME_LOADED);
  EXPECT_EQ(manager->Update(0.1f), ZOR_FE_RESULT_START_GAME);  // a level of the level select
}

TEST_F(ZORFrontEndManagerTest, QuitEndsTheProgramAfterItsCountdownAndHoldsTheExitQuestion) {
  Make().ShowMainMenu(false);
  ran.clear();
  screens.log.clear();
  manager->RequestExit();
  // The order counts: open modals, a pending key request and the other quit question are put away
  // before the exit question appears.
  EXPECT_EQ(ran,
            (Strings{"FE_HideModals", "FE_CloseKeyPress", "FE_QuitToMain_Cancel", "FE_Confirm_ExitGame"}));
  EXPECT_EQ(screens.log, Strings{"controls.CancelKeyRequest"});

  Command("GotoQuit");
  ran.clear();
  screens.log.clear();
  manager->RequestExit();  // the quit countdown runs: nothing
  EXPECT_EQ(ran, Strings{});
  EXPECT_EQ(screens.log, Strings{});
  manager->Update(0.25f);
  // The platform's user int shows the quit from outside: still 0 after 0.25 s, and 1 once both
  // steps add up to 0.5 s.
  EXPECT_EQ(world.Platform().GetUserInt(), 0);
  manager->Update(0.25f);
  EXPECT_EQ(world.Platform().GetUserInt(), 1);
  EXPECT_EQ(manager->GetQuitCountdown(), 0.0f);
  manager->RequestExit();  // the countdown is over: the question opens again
  // The same four scripts as on the first request.
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(ZORFrontEndManagerTest, OnlyTheMainMenuWithMusicRestartsTheMenuMusic) {
  Make();
  // Comes after Make because the sound goes into that manager's callback.
  RecordingAudioNode* music = LoadMusic();
  ASSERT_NE(music, nullptr);
  manager->ShowPauseMenu();
  EXPECT_EQ(music->triggers, 0);
  manager->ShowMainMenu(false);
  EXPECT_EQ(music->triggers, 0);
  manager->ShowMainMenu(true);
  EXPECT_EQ(music->triggers, 1);
  // The two entries come from the two main menu calls: the music flag does not change the script,
  // and the pause menu runs none of the recorded ones.
  EXPECT_EQ(ran, (Strings{"FE_Show_Main", "FE_Show_Main"}));
}

TEST_F(ZORFrontEndManagerTest, OpeningInstallsTheSoundsAndClosingPutsTheDefaultBack) {
  Make().ShowPauseMenu();
  EXPECT_EQ(gui.Root().GetSoundCallback(), manager->GetSoundCallback());
  EXPECT_TRUE(gui.Layer("FEL_Root_Layer")->IsVisible());
  EXPECT_EQ(screens.Matching("loadSave."), Strings{"loadSave.SetSaveDisabled 1"});  // no game to save
  EXPECT_EQ(screens.Matching("dialog."), Strings{"dialog.OnMenuChange"});
  manager->HideMenu();
  // Checks that the manager's callback is no longer installed, without comparing against the
  // default itself.
  EXPECT_NE(gui.Root().GetSoundCallback(), manager->GetSoundCallback());
  EXPECT_FALSE(gui.Layer("FEL_Root_Layer")->IsVisible());
}

TEST_F(ZORFrontEndManagerTest, TheEndOfTheGameOpensOnTheCreditsInMainMode) {
  Make().ShowEndGame();
  EXPECT_EQ(screens.Matching("extras."), Strings{"extras.StartEndCredits"});
  EXPECT_EQ(manager->GetMode(), ZOR_FE_MODE_MAIN);
  // Unlike ShowMainMenu, this way in does not run FE_Show_Main, although the mode is the same.
  EXPECT_EQ(ran, Strings{});
}

// A second Start with true puts the running manager into game mode. OpenMenu is then called
// directly, since opening through a menu call such as ShowPauseMenu changes the mode.
TEST_F(ZORFrontEndManagerTest, OpeningInGameModeIsFatal) {
  Make();
  manager->Start(true, &controller);
  ASSERT_EQ(manager->GetMode(), ZOR_FE_MODE_GAME);
  EXPECT_EQ(QyFatalTextOf([&] { manager->OpenMenu(false); }), "Assert failure: (FALSE)");
}

TEST_F(ZORFrontEndManagerTest, WithoutARootLayerTheMenusStillWork) {
  Gui::Gui bare;
  // The fixture's recorded scripts are registered on its own root, so the bare GUI needs a slot of
  // its own.
  RecordedScript show(&bare.GetEventManager(), "FE_Show_Main", &ran);
  Make(&bare);
  EXPECT_EQ(manager->GetRootLayer(), nullptr);
  manager->ShowMainMenu(true);
  EXPECT_EQ(ran, Strings{"FE_Show_Main"});
  Gui::MessageEmpty message;
  // Command searches the fixture's root, so this slot is looked up on the bare GUI by hand.
  Gui::AsSlot<Gui::MessageEmpty>(bare.GetEventManager().FindSlot("FE", "ReturnToGame"))->Invoke(message);
  // These two calls have no expectation of their own; they have to get through without a root
  // layer.
  manager->FadeInMenu();
  manager->ShowLoadingScreen(false);
  EXPECT_EQ(manager->Update(0.5f), ZOR_FE_RESULT_BACK_TO_GAME);
  // The GUI and the script slot are locals that die at the end of this body, before the fixture's
  // destructor would drop the manager that uses them.
  manager.reset();
}

TEST_F(ZORFrontEndManagerTest, TheOutputsCarryTheMenuColoursAndTextSize) {
  Make();
  Gui::ValueManager& values = gui.Root().GetValueManager();
  const auto colour = [&](const char* name) {
    return Gui::AsValueOut<Gui::GuiColour>(values.FindOutput("FE", name))->GetValue();
  };
  EXPECT_EQ(colour("T_COLOUR"), (Gui::GuiColour{188, 157, 70, 255}));
  EXPECT_EQ(colour("T_HOVER_COLOUR"), (Gui::GuiColour{255, 255, 255, 255}));
  // The greyed colour is the normal one with its alpha lowered from 255 to 150.
  EXPECT_EQ(colour("T_GREYED_COLOUR"), (Gui::GuiColour{188, 157, 70, 150}));
  EXPECT_EQ(Gui::AsValueOut<std::int32_t>(values.FindOutput("FE", "T_SZ"))->GetValue(), 24);
  // The debug mode shows the level select.
  manager->SetDebugMode(true);
  // One entry is the whole log, because Make cleared those of Start.
  EXPECT_EQ(screens.log, Strings{"extras.ShowLevelSelect 1"});
  Command("SetOptions");
  EXPECT_EQ(screens.log.back(), "gfx.ShowCurrentSettings");
}

}  // namespace

/*
 * Drives the whole game application over a headless engine and compares what it does with ordered
 * lists of call strings. The recording parts, the renderer and the audio system write into one
 * log, parts.log, so calls on different objects can be checked as a single sequence. A test
 * reaches its state through Make(), Started() or InGame(), scripts frame time, keys or answers,
 * runs an update or a render and reads the log. Each of the three helpers replaces the
 * application, so a reference from an earlier call is dead afterwards.
 */
#include "game/app/ZORApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QySgNode.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/app/QyJovApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/app/ZORPlatformPC.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/audio/ZORAudioGainEvaluator.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/camera/ZORCameraManager.h"
#include "game/characters/JOVQyNavMeshHandler.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndScene.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORButtonMap.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/GuiFileBase.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/input/XQControllerManager.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/lights/XQLightRW.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"

namespace {

using Strings = std::vector<std::string>;

// The game platform with frames that can be withheld.
class FrameWithholdingPlatform final : public ZORPlatformPC {
 public:
  using ZORPlatformPC::ZORPlatformPC;
  // A step of 0 tells Update() that there is no frame, and it stops there. Otherwise the real
  // platform step runs.
  int FrameStep() override { return framesWithheld ? 0 : ZORPlatformPC::FrameStep(); }
  // The renderer and the audio system record into `log`.
  void Record(ApplicationLog* log) {
    // The in-game interface's icons are made in memory.
    m_loader = std::make_unique<IconTextureLoader>();
    // Put in place before the application is made, so that calls of its constructor are logged
    // too, such as the SetClearColour in the build order.
    m_renderer = std::make_unique<RecordingRenderer>(log);
    auto audio = std::make_unique<RecordingAudioSystem>(log);
    // The recording system takes over the audio manager of the system it replaces, so this has to
    // come before the assignment below drops the old one.
    audio->SetAudioManager(m_audioSystem->GetAudioManager());
    m_audioSystem = std::move(audio);
  }
  bool framesWithheld = false;
};

// A character whose head is where the test puts it.
class HeadedActor final : public ZORSimpleActor {
 public:
  // The true result makes the application follow `head`, not the place where the actor stands.
  bool GetHeadPosition(XQVector3& out) const override {
    out = head;
    return true;
  }
  XQVector3 head{0.0f, 0.0f, 0.0f};
};

// The application with its state updates open to the test.
class TestApplication final : public ZORApplicationPC {
 public:
  using ZORApplication::UpdateFrontEnd;
  using ZORApplication::UpdateInGame;
  using ZORApplication::UpdateLogos;
  using ZORApplicationPC::ZORApplicationPC;
};

// The engine, the player and the parts are declared before the platform and the application, so
// they are destroyed after them.
class ZORApplicationTest : public ::testing::Test {
 protected:
  // A scene delta of 0 counts as a paused engine, and the in-game update would then run steps of
  // 0. Tests therefore start with a running one.
  ZORApplicationTest() { QyFrameState::SetFrameDelta(1.0f / 60.0f); }
  // The application goes first, because its destructor takes its controller out of the platform's
  // manager. Both go before `parts`, whose log receives the deletions.
  ~ZORApplicationTest() override {
    application.reset();
    platform.reset();
  }

  // Gives a built but unstarted application, in state NONE. The old pair is dropped first: a plain
  // assignment would build the new application while the old one still lives, and two would share
  // the process-wide state. The log is not cleared, so it holds the calls of the teardown and of
  // the build.
  TestApplication& Make(const char* commandLine = "") {
    application.reset();
    platform.reset();
    platform = std::make_unique<FrameWithholdingPlatform>(&engine.Platform(), commandLine, 1);
    platform->Record(&parts.log);
    application = std::make_unique<TestApplication>(platform.get(), &parts);
    return *application;
  }
  // Clears the log after Start(), so a test finds just the calls it causes itself. Tests about
  // Start() use Make() and call it on their own.
  TestApplication& Started(const char* commandLine = "") {
    Make(commandLine).Start();
    parts.log.calls.clear();
    return *application;
  }
  // The state variable of the PDA's signal, in the scope "global".
  void AddGlobalScope(bool noSignal) {
    // The variable says "no signal", so the sense is turned round on the way: TRUE here makes the
    // PDA's HasSignal() false. An in-game update with a ready core reads it, so such tests add
    // this scope first.
    parts.logic->AddStateScope("global", std::string("{global}\r\n\tB:\tpda_has_no_signal_strength = ") +
                                             (noSignal ? "TRUE" : "FALSE") + "\r\n{\\global}\r\n");
  }
  // Moves the application into the game, with a player standing at (1, 2, 3).
  TestApplication& InGame() {
    // The command file skips the logos and the menus, so Start() alone leads into the game.
    Started("-usecommandfile=on");
    EXPECT_EQ(application->GetState(), ZOR_APP_STATE_IN_GAME);
    XQMatrix4 at;
    at.SetIdentity();
    at.Translate(XQVector3(1.0f, 2.0f, 3.0f));
    player.SetLocalTransform(at, 0);
    // With a ready core the in-game update needs a player and asserts without one. The position
    // set above comes back in the log as "at 1 2 3".
    application->SetPlayerObject(&player);
    return *application;
  }

  HeadlessEngine engine;
  XQObjectForSets player;
  RecordingApplicationParts parts;
  std::unique_ptr<FrameWithholdingPlatform> platform;
  std::unique_ptr<TestApplication> application;
};

// Follows one application from construction to destruction. The log shows the order, the getters
// show how the parts are joined, and a second build at the end shows that the first left nothing
// in its way.
TEST_F(ZORApplicationTest, BuildsItsPartsInOrderAndTakesThemDownInTheOrderOfUse) {
  TestApplication& app = Make();
  // A part appears after those it is made from: the GUI and the logic before the front end, the
  // object manager before the logic. The last two entries come from the PC class, whose
  // constructor body runs once the base is complete. The 1 is the mouse-controller mode of the
  // default settings.
  EXPECT_EQ(parts.log.calls,
            (Strings{"create gui", "create objectManager", "renderer.SetClearColour 0 0 0 255",
                     "create cameraManager", "gui.Load data\\global\\ui\\Calvorn.xml",
                     "gui.AttachLoadedLayers", "create lightManager", "create logic", "logic.Init",
                     "create frontEnd", "create logoManager", "create loadingScreen", "create flashingIcon",
                     "refresh savedGamesFolder", "create inputController 1"}));
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_NONE);
  EXPECT_EQ(ZORApplication::Find(), &app);

  // The GUI: folders, text converter, reference size, layers and signals.
  Gui::Gui& gui = *app.GetGui();
  EXPECT_STREQ(gui.GetDataManager().GetRootPrefix(), "data\\global\\ui\\");
  ASSERT_EQ(gui.GetDataManager().GetSearchPaths().size(), 4u);
  EXPECT_STREQ(gui.GetDataManager().GetSearchPaths()[3].c_str(), "concept_art\\");
  EXPECT_EQ(gui.GetLocalStringConversion(), ZORLocalStringManager::Find());
  EXPECT_EQ(gui.GetReferenceWidth(), 1000);
  EXPECT_EQ(gui.GetReferenceHeight(), 1000);
  EXPECT_STREQ(app.GetFadeLayer()->GetName(), "FADEL_Root_Layer");
  EXPECT_TRUE(app.GetFadeLayer()->IsVisible());
  EXPECT_STREQ(app.GetLogoLayer()->GetName(), "CN_LogoLayer");
  EXPECT_FALSE(app.GetLogoLayer()->IsVisible());
  EXPECT_STREQ(app.GetCutSceneLayer()->GetName(), "SCENEL_Root_Layer");
  for (const char* name : {"BringInBars", "BringInBarsInst", "BringOutBars", "BringOutBarsInst"}) {
    EXPECT_NE(gui.GetEventManager().FindSignal("CutScene", name), nullptr) << name;
  }
  EXPECT_EQ(Gui::GuiFileBase::GetFactory(), &ZORApplication::CreateGuiFile);
  // The renderer, its camera at the start position, the camera manager, the
  // light and the light manager, and the controller in the platform's manager.
  XQRendererQy* renderer = platform->GetRenderer();
  EXPECT_EQ(renderer->GetMode(), 3);
  EXPECT_EQ(app.GetCamera(), renderer->GetCamera());
  // The camera starts unrotated, with right along +x and at along +z. The same position returns as
  // "at 0 0.85 -3" in the audio.Update calls of the in-game tests.
  const XQMatrix4& start = app.GetCamera()->GetFrame()->GetLocalTransform();
  EXPECT_EQ(start.GetPos().x, 0.0f);
  EXPECT_EQ(start.GetPos().y, 0.85f);
  EXPECT_EQ(start.GetPos().z, -3.0f);
  EXPECT_EQ(start.GetRight().x, 1.0f);
  EXPECT_EQ(start.GetAt().z, 1.0f);
  EXPECT_EQ(app.GetCameraManager(), parts.cameraManager);
  EXPECT_EQ(parts.cameraManager->GetCamera(), app.GetCamera());
  EXPECT_EQ(parts.lightManager->GetObjectManager(), app.GetObjectManager());
  EXPECT_EQ(app.GetObjectManager()->GetLightManager(), parts.lightManager);
  EXPECT_EQ(parts.lightManager->GetLightCallback(), &ZORApplication::CollisionReportFilter);
  EXPECT_EQ(parts.logic->GetCollisionReportCallback(), &ZORApplication::CollisionReportFilter);
  EXPECT_EQ(app.GetLight()->GetColour().r, 255);
  EXPECT_EQ(app.GetLight()->GetColour().a, 0);
  XQControllerManager& controllers = *platform->GetControllerManager();
  ASSERT_EQ(controllers.GetControllerCount(), 1u);
  EXPECT_EQ(controllers.GetController(0), parts.inputController);
  EXPECT_EQ(parts.inputController->GetCamera(), app.GetCamera());
  EXPECT_EQ(parts.inputController->GetCameraManager(), parts.cameraManager);
  // The audio: speech, music over 8 streams and the effects, registered with
  // the platform's audio system, and 4 x 40 active gain evaluators.
  XQAudioSystem* audio = platform->GetAudioSystem();
  EXPECT_EQ(app.GetAudioSystem(), audio);
  EXPECT_EQ(app.GetAudioMusicSystem()->GetStreamCount(), 8);
  EXPECT_EQ(audio->GetSpeechSystem(), app.GetAudioSpeechSystem());
  EXPECT_EQ(audio->GetMusicSystem(), app.GetAudioMusicSystem());
  EXPECT_EQ(audio->GetEffectManager(), app.GetAudioEffectManager());
  EXPECT_FALSE(app.GetAudioMusicSystem()->IsPaused());
  ZORAudioGainEvaluatorManager* evaluators = app.GetAudioGainEvaluatorManager();
  ASSERT_TRUE(evaluators->AreEvaluatorsCreated());
  // The slots lie in blocks of 40 by type: 39 / 40 is 0, 40 / 40 is 1 and 159 / 40 is 3.
  for (std::int32_t slot = 0; slot < 160; ++slot) {
    EXPECT_EQ(evaluators->GetEvaluator(slot)->GetType(), slot / 40);
    EXPECT_TRUE(evaluators->IsFree(slot));
  }
  // The global texts are loaded.
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading");

  parts.log.calls.clear();
  application.reset();
  // This is not the reverse of the build order. The controller saves its keys and goes first, the
  // front end goes before the logic it was made with, and the GUI outlasts the front end, the logo
  // manager and the icon, which were all made from it.
  EXPECT_EQ(parts.log.calls, (Strings{"inputController.SaveKeyMapping", "inputController deleted",
                                      "logoManager deleted", "frontEnd deleted", "loadingScreen deleted",
                                      "logic deleted", "flashingIcon deleted", "cameraManager deleted",
                                      "objectManager deleted", "lightManager deleted", "gui deleted"}));
  // The controller and the audio parts left the platform's managers with the
  // application.
  EXPECT_EQ(controllers.GetControllerCount(), 0u);
  // `audio` and `controllers` belong to the platform, which still lives, so both may be read after
  // the application is gone.
  EXPECT_EQ(audio->GetSpeechSystem(), nullptr);
  EXPECT_EQ(audio->GetMusicSystem(), nullptr);
  EXPECT_EQ(audio->GetEffectManager(), nullptr);
  // From here the process-wide state is checked: no current application, no texts, and the GUI
  // library's own file factory in place of the game's.
  EXPECT_EQ(ZORApplication::Find(), nullptr);
  EXPECT_EQ(ZORApplication::GetTranslatedText("S_LOADING"), nullptr);
  EXPECT_EQ(Gui::GuiFileBase::GetFactory(), &Gui::CreateGuiFile);
  // A second application can be built.
  Make();
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading");
}

TEST_F(ZORApplicationTest, TheAudioStartsPausedOnlyWithEverySoundOff) {
  for (const char* line : {"-sfx=off -music=off", "-sfx=off -music=off -speech=off"}) {
    SCOPED_TRACE(line);
    // Both lines switch off effects and music, so speech alone decides: it is still on in the
    // first, and nothing is paused; the second switches off the last sound, and everything checked
    // is paused.
    const bool paused = std::string(line).find("-speech") != std::string::npos;
    TestApplication& app = Make(line);
    EXPECT_EQ(app.GetAudioSystem()->IsPaused(), paused);
    EXPECT_EQ(app.GetAudioSpeechSystem()->IsPaused(), paused);
    EXPECT_EQ(app.GetAudioMusicSystem()->IsPaused(), paused);
  }
}

TEST_F(ZORApplicationTest, StartChoosesTheFirstStateAndTheLogoQueue) {
  // The columns go together: a case that starts with the logos has a legal screen and a front end
  // with sound, while one that skips them starts the front end silently and queues nothing. An
  // empty save name counts as none, so "-loadSaveGame=" still shows the logos and
  // "-loadSaveGame=slot1" goes into the game. The language picks the last letter of the legal
  // screen's name.
  struct Case {
    const char* commandLine;
    std::int32_t state;
    bool silent;
    const char* legal;  // first queued entry, or null for none
  } cases[] = {
      {"", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_e"},
      {"-language=french", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_f"},
      {"-language=german", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_g"},
      {"-language=spanish", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_s"},
      {"-language=italian", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_i"},
      {"-loadSaveGame=", ZOR_APP_STATE_LOGOS, false, "legal_info_vudedur_e"},
      {"-loadSaveGame=slot1", ZOR_APP_STATE_IN_GAME, true, nullptr},
      {"-usecommandfile=on", ZOR_APP_STATE_IN_GAME, true, nullptr},
      {"-usecommandpipe=on -pipenameprefix=dev", ZOR_APP_STATE_IN_GAME, true, nullptr},
      {"-startat=paris:chapter1:hotel", ZOR_APP_STATE_START_GAME, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    parts.log.calls.clear();
    // The front end stores the language it started in: each case starts
    // without one.
    engine.Platform().scriptedSettings().SetText(platform::SettingsRoot::User, "");
    TestApplication& app = Make(c.commandLine);
    app.Start();
    EXPECT_EQ(app.GetState(), c.state);
    EXPECT_EQ(parts.log.Matching("frontEnd.Start"),
              Strings{c.silent ? "frontEnd.Start silent" : "frontEnd.Start"});
    const auto& queue = parts.logoManager->GetQueue();
    if (c.legal) {
      // One legal screen of 10 seconds and four movies. A movie has duration 0 because its end is
      // reported by the screen and not measured.
      ASSERT_EQ(queue.GetCount(), 5u);
      EXPECT_STREQ(queue[0].name.c_str(), c.legal);
      EXPECT_EQ(queue[0].duration, 10.0f);
      const Strings movies = {"mov_cvn", "mov_pellory", "mov_nvidia", "mov_ambx"};
      for (std::uint32_t i = 1; i < queue.GetCount(); ++i) {
        // Entry 0 is the legal screen, so entry i is movie i - 1.
        EXPECT_EQ(queue[i].name.c_str(), movies[i - 1]);
        EXPECT_EQ(queue[i].duration, 0.0f);
      }
      for (std::uint32_t i = 0; i < queue.GetCount(); ++i) EXPECT_TRUE(queue[i].skippable);
      EXPECT_EQ(parts.log.Matching("logoManager.Start"), Strings{"logoManager.Start"});
    } else {
      EXPECT_EQ(queue.GetCount(), 0u);
      EXPECT_TRUE(parts.log.Matching("logoManager.Start").empty());
    }
    EXPECT_FALSE(app.GetDebugMode());
    EXPECT_EQ(parts.log.Matching("frontEnd.SetDebugMode"), Strings{"frontEnd.SetDebugMode off"});
  }
  // The log is cleared at the top of each case, so it now holds the last one, which is the one
  // with "-startat".
  EXPECT_EQ(parts.log.Matching("logic.StartChapter"), Strings{"logic.StartChapter paris:chapter1:hotel"});
  EXPECT_EQ(parts.logic->GetInputController(), parts.inputController);
}

TEST_F(ZORApplicationTest, StartConnectsTheLayersAndSendsTheBarsAway) {
  Make();
  // The slot must listen before Start(), because the signal is sent during that call and is not
  // repeated.
  RecordingSlot<Gui::MessageEmpty> barsAway(&application->GetGui()->GetEventManager(), "barsAway");
  ASSERT_TRUE(barsAway.Listen("CutScene", "BringOutBarsInst"));
  parts.log.calls.clear();
  application->Start();
  // The global events are connected first and the root links last, with the links of the single
  // layers in between.
  EXPECT_EQ(parts.log.Matching("gui.Connect"),
            (Strings{"gui.ConnectGlobalEvents", "gui.ConnectLinks SPEECHL_Root_Layer",
                     "gui.ConnectLinks INV_Root_Layer", "gui.ConnectLinks TALK_Root_Layer",
                     "gui.ConnectLinks FADEL_Root_Layer", "gui.ConnectLinks SCENEL_Root_Layer",
                     "gui.ConnectLinks CN_LogoLayer", "gui.ConnectRootLinks"}));
  EXPECT_EQ(barsAway.count, 1);
}

TEST_F(ZORApplicationTest, TheStatesFollowTheirTable) {
  // 1 -> 2 when the logo sequence ends; 2 -> 3 / 4 by the front end's result.
  TestApplication& app = Started();
  // Eleven seconds outlast the legal screen's 10, but four movies are still queued, so the state
  // has to stay at LOGOS.
  engine.AdvanceSeconds(11.0);
  // UpdateLogos() is called directly here and not through Update(), which would step the platform
  // itself.
  platform->FrameStep();
  app.UpdateLogos();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_LOGOS);
  // The screen starts each movie after a fade and reports its end; a second
  // after the last the sequence is over.
  for (int i = 0; i < 4; ++i) {
    parts.logoManager->NextLogo();
    parts.logoManager->StartMoveNextLogo();
  }
  engine.AdvanceSeconds(2.0);
  platform->FrameStep();
  app.UpdateLogos();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(parts.log.Matching("frontEnd.Show"), Strings{"frontEnd.ShowMainMenu"});
  // The main menu switches the mouse on again.
  EXPECT_EQ(parts.inputController->GetMouseController()->IsEnabled(), true);

  struct Case {
    std::int32_t result;
    std::int32_t state;
  } cases[] = {
      {ZOR_FE_RESULT_NONE, ZOR_APP_STATE_FRONT_END},
      {ZOR_FE_RESULT_BACK_TO_GAME, ZOR_APP_STATE_IN_GAME},
      {ZOR_FE_RESULT_START_GAME, ZOR_APP_STATE_START_GAME},
      {ZOR_FE_RESULT_GAME_LOADED, ZOR_APP_STATE_IN_GAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // UpdateFrontEnd() is called directly, so it runs even where the case before has already moved
    // the application out of the front end. The result alone decides the next state.
    parts.frontEnd->results = {c.result};
    parts.log.calls.clear();
    app.UpdateFrontEnd();
    EXPECT_EQ(app.GetState(), c.state);
    // The frame ends at a result that leaves the front end.
    EXPECT_EQ(parts.log.Matching("gui.Update").size(), c.state == ZOR_APP_STATE_FRONT_END ? 1u : 0u);
  }

  // 4 -> 3 and 5 -> 3 on the next update.
  parts.log.calls.clear();
  // The 4 is the saved-game argument, not a state. It is kept until the next Update(), which
  // passes it to the logic core as "core.ChangeChapterOrSet 4" and enters the game.
  app.EnterLoadGameState(4);
  app.Update();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_IN_GAME);
  app.EnterLoadGameState(7);
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_LOAD_GAME);
  EXPECT_EQ(app.GetSaveGameArgument(), 7);
  app.Update();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_EQ(parts.log.Matching("core."), (Strings{"core.ChangeChapterOrSet 4", "core.ChangeChapterOrSet 7"}));

  Started("-startat=a:b:c");
  // Started() has replaced the application, so `app` no longer refers to a living one. Start()
  // left the new one in START_GAME, and this update begins the chapter it asked for.
  application->Update();
  EXPECT_EQ(application->GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_EQ(parts.log.Matching("logic.Begin"), Strings{"logic.BeginRequestedChapter"});
}

TEST_F(ZORApplicationTest, UpdateStopsWhenThePlatformHasNoFrame) {
  TestApplication& app = InGame();
  app.SetInputLockCountdown(0.01f);
  platform->framesWithheld = true;
  app.Update();
  EXPECT_TRUE(parts.log.calls.empty());
  // The countdown runs although there is no frame and nothing was logged, and it stops at 0
  // instead of going below.
  EXPECT_EQ(app.GetInputLockCountdown(), 0.0f);
  platform->framesWithheld = false;
  parts.inputController->SetLastKey(57);
  static_cast<RecordingMouseController*>(parts.inputController->GetMouseController())
      ->ScriptDevice(320, 240, -1, 0x5);
  app.Update();
  EXPECT_EQ(parts.log.Matching("gui.OnKeyPress"), Strings{"gui.OnKeyPress 57"});
  const Gui::MouseState& mouse = app.GetGui()->GetMouseState();
  EXPECT_TRUE(mouse.IsActive());
  // The game's 1000 x 1000 mouse space in the 1024 x 768 layout.
  EXPECT_EQ(mouse.GetX(), 327);
  // The script put the mouse at (320, 240). x becomes 320 * 1024 / 1000 = 327.68 and y becomes 240
  // * 768 / 1000 = 184.32, and both are cut to whole numbers.
  EXPECT_EQ(mouse.GetY(), 184);
  EXPECT_EQ(mouse.GetWheel(), -1);
  EXPECT_EQ(mouse.GetButtons(), 0x5u);
  EXPECT_FALSE(parts.log.Matching("logic.Run").empty());
}

TEST_F(ZORApplicationTest, TheDebugKeySequenceTogglesTheDebugMode) {
  // A wrong key throws the progress away and the sequence has to begin again at 48. In 48, 19, 5,
  // 46, 30 the last two keys therefore count for nothing, while 48, 7, 48, 19, 46, 30 succeeds.
  // The same key in a row and the -1 of a release are no wrong keys. A full sequence flips the
  // mode, so entering it twice ends where it began.
  struct Case {
    const char* name;
    std::vector<std::int32_t> keys;
    bool debug;
  } cases[] = {
      {"sequence", {48, 19, 46, 30}, true},
      {"repeats and releases ignored", {48, 48, -1, 19, 19, 46, -1, 46, 30}, true},
      {"interrupted", {48, 19, 5, 46, 30}, false},
      {"wrong last key", {48, 19, 46, 31, 30}, false},
      {"restarted after an interruption", {48, 7, 48, 19, 46, 30}, true},
      {"twice toggles back", {48, 19, 46, 30, 48, 19, 46, 30}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new application for each case, so the mode is off and no half-entered sequence is carried
    // over.
    TestApplication& app = Started();
    for (std::int32_t key : c.keys) {
      parts.inputController->SetLastKey(key);
      // One update reads one key, so the list is fed in key by key.
      app.UpdateFrontEnd();
    }
    EXPECT_EQ(app.GetDebugMode(), c.debug);
    EXPECT_EQ(parts.frontEnd->GetDebugMode(), c.debug);
    EXPECT_EQ(parts.logic->GetHackingPuzzle()->GetDebugMode(), c.debug);
  }
}

TEST_F(ZORApplicationTest, CloseRequestsDependOnTheState) {
  TestApplication& app = Make();
  EXPECT_FALSE(app.OnCloseRequest());  // not started
  app.Start();
  EXPECT_TRUE(app.OnCloseRequest());  // logos: closes at once

  InGame();
  EXPECT_FALSE(application->OnCloseRequest());
  // In play the window stays open. The application first goes to the front end with the pause menu
  // and only then asks the exit question there, as the order in the log shows.
  EXPECT_EQ(application->GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(parts.log.Matching("frontEnd."), (Strings{"frontEnd.ShowPauseMenu", "frontEnd.RequestExit"}));

  // In the front end the front end's exit question opens again.
  parts.log.calls.clear();
  EXPECT_FALSE(application->OnCloseRequest());
  EXPECT_EQ(parts.log.Matching("frontEnd."), Strings{"frontEnd.RequestExit"});
}

TEST_F(ZORApplicationTest, TheWindowsCloseRequestAsksTheApplication) {
  // The callback is made before there is an application and outlives it, so it has to look up the
  // current one at each call. Its answer 1 lets the window close and 0 keeps it open.
  JOVQyAppMessageCallback callback;
  EXPECT_EQ(callback.OnCloseRequest(), 1);  // no application yet: the window may close
  Make().Start();
  EXPECT_EQ(callback.OnCloseRequest(), 1);  // the logos close at once

  InGame();
  EXPECT_EQ(callback.OnCloseRequest(), 0);  // in play: the pause menu and the exit question
  EXPECT_EQ(application->GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(parts.log.Matching("frontEnd.RequestExit").size(), 1u);
  parts.log.calls.clear();
  EXPECT_EQ(callback.OnCloseRequest(), 0);  // in the front end: the exit question again
  EXPECT_EQ(parts.log.Matching("frontEnd.RequestExit").size(), 1u);

  application.reset();
  EXPECT_EQ(callback.OnCloseRequest(), 1);
}

TEST_F(ZORApplicationTest, FadesSetTheTargetAlphaAndTheRate) {
  TestApplication& app = Started();
  // The level is the light that is left, so the target alpha is (1 - level) * 255: 0.5 gives
  // 127.5, cut to 127. Levels are held to 0 to 1, which makes 2 act as 1 and -1 as 0, and a level
  // that is not a number acts as 1.
  struct Case {
    float level;
    float seconds;
    std::int32_t target;
    float rate;
  } cases[] = {
      {1.0f, 1.0f, 0, 255.0f},  {0.5f, 2.0f, 127, 64.0f},
      {0.0f, 0.0f, 255, 0.0f},  {2.0f, 1.0f, 0, 255.0f},
      {-1.0f, 1.0f, 255, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 255.0f},
      {0.0f, 0.5f, 255, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A known start makes the rate predictable, as the distance over the seconds: (255 - 127) / 2
    // = 64. A target of 255 is reached already, so its rate is 0.
    app.GetFadeLayer()->SetAlpha(255);
    app.StartFade(c.level, c.seconds);
    EXPECT_EQ(app.GetFadeLayer()->GetTargetAlpha(), c.target);
    EXPECT_FLOAT_EQ(app.GetFadeLayer()->GetFadeRate(), c.rate);
  }
}

TEST_F(ZORApplicationTest, CutSceneBarsAndTheLogoLayer) {
  TestApplication& app = Started();
  Gui::EventManager& events = app.GetGui()->GetEventManager();
  RecordingSlot<Gui::MessageEmpty> inInstant(&events, "inInstant");
  RecordingSlot<Gui::MessageEmpty> in(&events, "in");
  RecordingSlot<Gui::MessageEmpty> out(&events, "out");
  RecordingSlot<Gui::MessageEmpty> outInstant(&events, "outInstant");
  ASSERT_TRUE(inInstant.Listen("CutScene", "BringInBarsInst"));
  ASSERT_TRUE(in.Listen("CutScene", "BringInBars"));
  ASSERT_TRUE(out.Listen("CutScene", "BringOutBars"));
  ASSERT_TRUE(outInstant.Listen("CutScene", "BringOutBarsInst"));
  // The argument picks the signal: true sends the "Inst" one, false the other.
  app.BringInCutSceneBars(true);
  app.BringInCutSceneBars(false);
  app.BringOutCutSceneBars(false);
  EXPECT_EQ(inInstant.count, 1);
  EXPECT_EQ(in.count, 1);
  EXPECT_EQ(out.count, 1);
  EXPECT_EQ(outInstant.count, 0);
  // Both layers are first put into the opposite state, so the checks below can only pass if
  // HideCutSceneBars() itself shows the fade layer and hides the logo layer.
  app.GetFadeLayer()->Hide();
  app.GetLogoLayer()->Show();
  app.HideCutSceneBars();
  EXPECT_EQ(outInstant.count, 1);
  EXPECT_TRUE(app.GetFadeLayer()->IsVisible());
  EXPECT_FALSE(app.GetLogoLayer()->IsVisible());
  app.SetLogoLayerFade(false);
  EXPECT_EQ(app.GetLogoLayer()->GetTargetAlpha(), 0);
}

TEST_F(ZORApplicationTest, RenderDrawsByState) {
  TestApplication& app = Started();
  // 0.25 and 0.5 are exact as floats, so they appear unchanged in the log.
  platform->SetFrameTime(0.25f);
  app.Render();
  // During the logos the loading screen is drawn before the GUI and so lies under it. While a
  // saved game is being loaded the order is the other way round, as the next check shows, and the
  // loading screen covers the GUI.
  EXPECT_EQ(parts.log.calls, (Strings{"renderer.BeginFrame", "renderer.EndScene",
                                      "loadingScreen.Render 0 0.25", "gui.Render", "renderer.EndFrame"}));
  // A saved game to restore, the logic core not ready yet.
  parts.log.calls.clear();
  app.EnterLoadGameState(1);
  app.Render();
  EXPECT_EQ(parts.log.calls, (Strings{"renderer.BeginFrame", "renderer.EndScene", "gui.Render",
                                      "loadingScreen.Render 0 0.25", "renderer.EndFrame"}));

  Started("-startat=a:b:c");
  platform->SetFrameTime(0.5f);
  application->Render();
  // In START_GAME the application begins and ends no renderer frame and draws no GUI. The loading
  // screen is called alone, with 1 where the other states pass 0.
  EXPECT_EQ(parts.log.calls, Strings{"loadingScreen.Render 1 0.5"});
}

TEST_F(ZORApplicationTest, AccessorsAssertTheirMembers) {
  // While this object lives, a fatal error can be caught and its text compared, so the test goes
  // on after each one.
  ScopedThrowingFatalReporter reporter;
  TestApplication& app = Make();
  EXPECT_EQ(QyFatalTextOf([&] { app.GetPlayerObject(); }), "Assert failure: (m_ptrPlayerObject)");
  // Null is no way to take the player away. ClearPlayerObject() does that.
  EXPECT_EQ(QyFatalTextOf([&] { app.SetPlayerObject(nullptr); }), "Assert failure: (ptrPlayerObject)");
  EXPECT_EQ(app.GetLogic(), parts.logic);
  EXPECT_EQ(app.GetInputController(), parts.inputController);
  EXPECT_NE(app.GetInputPolicy(), nullptr);
  EXPECT_EQ(app.GetLoadingScreen(), parts.loadingScreen);
}

TEST_F(ZORApplicationTest, TheInGameFrameRunsTheLogicInSubStepsOfAtMostAFiftieth) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A frame is cut into steps of at most 0.05 s: 0.13 gives 0.05, 0.05 and 0.03. Longer frames are
  // first held to 0.2 s, so a long stall does not run ten steps. Float rounding leaves 7.45058e-09
  // of the 0.2 after four steps, and that rest runs as a fifth. Even a step of 0 runs the logic
  // once.
  struct Case {
    const char* name;
    float frameTime;
    // The engine's scene delta. At 0 the engine is paused and the game time becomes 0, whatever
    // the frame time says.
    float sceneDelta;
    Strings runs;
    const char* guiUpdate;
    // The corrected time is written back to the platform: 0.5 is read afterwards as 0.2, and 0.04
    // in a paused engine as 0.
    float frameTimeAfter;
  } cases[] = {
      {"0.13 s",
       0.13f,
       0.016f,
       {"logic.Run 0.05 first", "logic.Run 0.05", "logic.Run 0.03"},
       "gui.Update 0.13",
       0.13f},
      {"0.1 s", 0.1f, 0.016f, {"logic.Run 0.05 first", "logic.Run 0.05"}, "gui.Update 0.1", 0.1f},
      {"0.5 s is held to 0.2 s",
       0.5f,
       0.016f,
       {"logic.Run 0.05 first", "logic.Run 0.05", "logic.Run 0.05", "logic.Run 0.05",
        "logic.Run 7.45058e-09"},
       "gui.Update 0.2",
       0.2f},
      {"engine paused", 0.04f, 0.0f, {"logic.Run 0 first"}, "gui.Update 0", 0.0f},
      {"not a number", nan, 0.016f, {"logic.Run 0 first"}, "gui.Update 0", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApplication& app = InGame();
    QyFrameState::SetFrameDelta(c.sceneDelta);
    platform->SetFrameTime(c.frameTime);
    app.UpdateInGame();
    EXPECT_EQ(parts.log.Matching("logic.Run"), c.runs);
    EXPECT_EQ(parts.log.Matching("gui.Update"), Strings{c.guiUpdate});
    EXPECT_EQ(parts.log.Matching("logoManager.Update").size(), 1u);
    EXPECT_EQ(platform->GetFrameTime(), c.frameTimeAfter);
  }
  // The logo manager runs on the frame time, not the step.
  EXPECT_EQ(parts.log.Matching("logoManager.Update"), Strings{"logoManager.Update nan"});
}

TEST_F(ZORApplicationTest, TheLogicsResultCodesMoveTheApplication) {
  struct Case {
    std::int32_t code;
    std::int32_t state;
    const char* menu;
  } cases[] = {
      {ZORLogic::ERROR_PAUSE_REQUESTED, ZOR_APP_STATE_FRONT_END, "frontEnd.ShowPauseMenu"},
      {ZORLogic::ERROR_FOCUS_LOST, ZOR_APP_STATE_FRONT_END, "frontEnd.ShowPauseMenu"},
      {ZORLogic::ERROR_END_GAME, ZOR_APP_STATE_FRONT_END, "frontEnd.ShowEndGame"},
      {ZORLogic::ERROR_START_CHAPTER, ZOR_APP_STATE_START_GAME, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TestApplication& app = InGame();
    parts.logic->answers = {{false, c.code}};
    // Without a result code this time would take three steps (0.05, 0.05 and 0.03), so a single
    // logic.Run shows that the code ended the loop.
    platform->SetFrameTime(0.13f);
    app.UpdateInGame();
    EXPECT_EQ(app.GetState(), c.state);
    // No further sub-step runs; the GUI still gets the elapsed time.
    EXPECT_EQ(parts.log.Matching("logic.Run"), Strings{"logic.Run 0.05 first"});
    EXPECT_EQ(parts.log.Matching("gui.Update"), Strings{"gui.Update 0.05"});
    EXPECT_EQ(parts.log.Matching("frontEnd.Show"), c.menu ? Strings{c.menu} : Strings{});
    // The platform keeps the whole frame time, although just 0.05 s of it was played.
    EXPECT_EQ(platform->GetFrameTime(), 0.13f);
  }

  ScopedThrowingFatalReporter reporter;
  TestApplication& app = InGame();
  parts.logic->answers = {{false, ZORLogic::ERROR_UNDEFINED}};
  // A result code that the application has no answer for is fatal and not passed over.
  EXPECT_EQ(QyFatalTextOf([&] { app.UpdateInGame(); }), "Assert failure: (false)");
}

TEST_F(ZORApplicationTest, AFadeInRequestIsTakenOnceTheCoreIsReady) {
  TestApplication& app = InGame();
  // Needed for the second update, where the core is ready and the PDA's signal is read from this
  // scope.
  AddGlobalScope(false);
  parts.logic->RequestFadeIn();
  platform->SetFrameTime(0.05f);
  app.UpdateInGame();
  // Without a ready core the request stays pending and is not lost.
  EXPECT_TRUE(parts.logic->IsFadeInRequested());
  parts.logic->Core().ready = true;
  app.GetFadeLayer()->SetAlpha(255);
  app.UpdateInGame();
  EXPECT_FALSE(parts.logic->IsFadeInRequested());
  EXPECT_EQ(app.GetFadeLayer()->GetTargetAlpha(), 0);
  // From 255 down to 0 at 255 per second, so the fade-in takes one second.
  EXPECT_FLOAT_EQ(app.GetFadeLayer()->GetFadeRate(), 255.0f);
  // While the player's input is off the GUI gets no game input policy.
  parts.log.calls.clear();
  parts.logic->DisablePlayerInput(true);
  app.UpdateInGame();
  EXPECT_EQ(parts.log.Matching("gui.SetInputPolicy"), Strings{"gui.SetInputPolicy none"});
  parts.logic->DisablePlayerInput(false);
  parts.log.calls.clear();
  app.UpdateInGame();
  EXPECT_EQ(parts.log.Matching("gui.SetInputPolicy"), Strings{"gui.SetInputPolicy game"});
}

TEST_F(ZORApplicationTest, TheManagersFollowEachSubStepOnceTheCoreIsReady) {
  // What runs once per frame, before the steps and on the whole 0.1 s. The renderer is updated
  // here and again at the end of each step, so it turns up three times in a frame of two steps.
  const Strings head = {"renderer.Update 0.1", "audio.Update 0.1 at 0 0.85 -3", "logoManager.Update 0.1",
                        "gui.SetInputPolicy game", "gui.ProcessInput"};
  // With the player's input off the GUI gets no game policy, and the PDA reads the mouse before
  // the GUI handles its input.
  const Strings headPda = {"renderer.Update 0.1",    "audio.Update 0.1 at 0 0.85 -3",
                           "logoManager.Update 0.1", "gui.SetInputPolicy none",
                           "pda.UpdateMouse",        "gui.ProcessInput"};
  // The cursor follows the first sub-step only.
  const Strings firstSubStep = {"lightManager.BeginFrame 0.05", "objectManager.Update 0.05 at 1 2 3",
                                "cameraManager.Update 0.05",    "flashingIcon.Update 0.05",
                                "mouse.UpdateCursor 0",         "renderer.Update 0.05"};
  const Strings subStep = {"lightManager.BeginFrame 0.05", "objectManager.Update 0.05 at 1 2 3",
                           "cameraManager.Update 0.05", "flashingIcon.Update 0.05", "renderer.Update 0.05"};
  // Strings the pieces together in the given order, so a case can be written as the frame's head,
  // its steps and its tail.
  auto join = [](std::initializer_list<Strings> pieces) {
    Strings all;
    for (const Strings& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
  };
  // Three rules show in the table. Without a ready core the logic still runs in each step, but
  // none of the managers follows it. A result code lets the managers of its own step finish before
  // the loop ends, and the tail then gets 0.05, not 0.1. The PDA's fade and the hacking puzzle are
  // updated only where the player's input is off, once per frame and after the steps.
  struct Case {
    const char* name;
    bool ready;
    bool pda;  // the player's input is off
    std::deque<RecordingLogic::Answer> answers;
    Strings calls;
    std::int32_t state;
  } cases[] = {
      {"0.1 s, core ready",
       true,
       false,
       {},
       join({head,
             {"logic.Run 0.05 first"},
             firstSubStep,
             {"logic.Run 0.05"},
             subStep,
             {"pda.UpdateModel 0.1", "gui.Update 0.1"}}),
       ZOR_APP_STATE_IN_GAME},
      {"a chapter start on the first sub-step still runs its managers",
       true,
       false,
       {{false, ZORLogic::ERROR_START_CHAPTER}},
       join({head, {"logic.Run 0.05 first"}, firstSubStep, {"pda.UpdateModel 0.05", "gui.Update 0.05"}}),
       ZOR_APP_STATE_START_GAME},
      {"0.1 s, core not ready",
       false,
       false,
       {},
       join({head, {"logic.Run 0.05 first", "logic.Run 0.05", "pda.UpdateModel 0.1", "gui.Update 0.1"}}),
       ZOR_APP_STATE_IN_GAME},
      {"0.1 s, the PDA has the screen",
       true,
       true,
       {},
       join({headPda,
             {"logic.Run 0.05 first"},
             firstSubStep,
             {"logic.Run 0.05"},
             subStep,
             {"pda.UpdateFade 0.1", "hackingPuzzle.Update 0.1", "pda.UpdateModel 0.1", "gui.Update 0.1"}}),
       ZOR_APP_STATE_IN_GAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApplication& app = InGame();
    // The scope says "no signal", the opposite of what the PDA starts with, so taking the value
    // over is visible.
    AddGlobalScope(true);
    parts.logic->Core().ready = c.ready;
    parts.logic->DisablePlayerInput(c.pda);
    parts.logic->answers = c.answers;
    platform->SetFrameTime(0.1f);
    app.UpdateInGame();
    EXPECT_EQ(parts.log.calls, c.calls);
    EXPECT_EQ(app.GetState(), c.state);
    // The PDA's signal follows the state variable once the core is ready.
    EXPECT_EQ(parts.logic->GetPDA()->HasSignal(), !c.ready);
  }
}

TEST_F(ZORApplicationTest, TheInGameRenderBracketsTheFrameAndCapturesOnRequest) {
  TestApplication& app = InGame();
  parts.logic->Core().ready = true;
  XQRendererQy* renderer = platform->GetRenderer();
  // These values differ from the 1, 0 and 0 that the capture sets, so the log can show that the
  // old ones come back.
  renderer->SetRenderState(12, 3);
  renderer->SetRenderState(8, 4);
  renderer->SetRenderState(6, 5);
  app.SetCaptureFrame(true);
  platform->SetFrameTime(0.25f);
  parts.log.calls.clear();
  app.Render();
  // The capture comes after the drawing and before EndFrame. It changes states 12, 8 and 6 and
  // puts them back in reverse order: 6 to 5, 8 to 4, 12 to 3.
  EXPECT_EQ(
      parts.log.calls,
      (Strings{"renderer.SetClearColour 255 0 255 255", "renderer.BeginFrame", "renderer.SyncCamera",
               "objectManager.Render -9999999 9999999", "renderer.EndScene", "gui.Render",
               "loadingScreen.Render 0 0.25", "renderer.SetRenderState 12 1", "renderer.SetRenderState 8 0",
               "renderer.SetRenderState 6 0", "renderer.SetRenderState 6 5", "renderer.SetRenderState 8 4",
               "renderer.SetRenderState 12 3", "renderer.EndFrame"}));
  EXPECT_FALSE(app.GetCaptureFrame());
  EXPECT_EQ(renderer->GetRenderState(12), 3);
  // The next frame captures nothing.
  parts.log.calls.clear();
  app.Render();
  EXPECT_TRUE(parts.log.Matching("renderer.SetRenderState").empty());
  // While the player's input is off the PDA draws after the set.
  parts.logic->DisablePlayerInput(true);
  parts.log.calls.clear();
  app.Render();
  // Calls 0 and 1 are the clear colour and BeginFrame, so the range takes the four calls from
  // index 2 to index 5. The PDA has to come before EndScene.
  EXPECT_EQ(Strings(parts.log.calls.begin() + 2, parts.log.calls.begin() + 6),
            (Strings{"renderer.SyncCamera", "objectManager.Render -9999999 9999999", "pda.Render",
                     "renderer.EndScene"}));

  // While the manuscript is shown it covers the screen: no GUI is drawn,
  // the loading overlay still is.
  parts.logic->GetManuscript()->SetShown(true);
  parts.log.calls.clear();
  app.Render();
  EXPECT_TRUE(parts.log.Matching("gui.Render").empty());
  EXPECT_EQ(parts.log.Matching("loadingScreen.Render").size(), 1u);
  parts.logic->GetManuscript()->SetShown(false);
  parts.log.calls.clear();
  app.Render();
  EXPECT_EQ(parts.log.Matching("gui.Render").size(), 1u);
}

TEST_F(ZORApplicationTest, TheCollisionFilterSkipsTrianglesWithTheIgnoredFlags) {
  // One ignored bit is enough. The bits are 0x40, 0x80, 0x100, 0x1000 and 0x2000, together 0x31c0.
  // The value 0x3f has just the bits below them and passes, and -1 has all bits set and is
  // skipped. The answer 1 means skipped and 0 means added to the report.
  struct Case {
    std::int32_t flags;
    int answer;
  } cases[] = {
      {0, 0},    {0x40, 1},  {0x80, 1},  {0x100, 1}, {0x1000, 1}, {0x2000, 1}, {0x31c0, 1},
      {0x20, 0}, {0x200, 0}, {0x400, 0}, {0x800, 0}, {0x4000, 0}, {0x3f, 0},   {-1, 1},
  };
  XQCollisionReport report(64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    XQCollisionTriangle triangle;
    triangle.m_userData.m_flags = c.flags;
    // The cases share one report that keeps growing, so the count is compared with the one just
    // before the call.
    const std::uint32_t before = report.GetNumItems();
    EXPECT_EQ(ZORApplication::CollisionReportFilter(&triangle, &report), c.answer);
    EXPECT_EQ(report.GetNumItems(), before + (c.answer == 0 ? 1u : 0u));
  }
  ScopedThrowingFatalReporter reporter;
  XQCollisionTriangle triangle;
  EXPECT_EQ(QyFatalTextOf([&] { ZORApplication::CollisionReportFilter(&triangle, nullptr); }),
            "Assert failure: (collisionReport)");
}

TEST_F(ZORApplicationTest, NotepadTextIndicesComeFromTheNotepadData) {
  TestApplication& app = Make();
  // One good entry and one for each way an entry can be unfit: negative, not an integer, and an
  // array.
  const std::string notepad =
      "{notepad_main}\r\n"
      "\tI:\tentry_a = 12\r\n"
      "\tI:\tentry_neg = -1\r\n"
      "\tF:\tentry_f = 1.500000\r\n"
      "\tI[2]:\tentry_list\r\n"
      "\t\t[0] = 1\r\n"
      "\t\t[1] = 2\r\n"
      "{\\notepad_main}\r\n";
  parts.logic->AddStateScope("notepad", notepad);
  EXPECT_EQ(app.GetNotepadTextIndex("notepad_main", "entry_a"), 12);

  ScopedThrowingFatalReporter reporter;
  // Each tag gets past the checks before the one it fails: the tag itself, then the entry, its
  // type, its being a single value, and last the value. -1 is a proper integer entry and yet no
  // index, so it fails only at the end.
  struct Case {
    const char* tag;
    const char* fatal;
  } cases[] = {
      {"", "Assert failure: (XQIsValidHashString(tagName))"},
      {"missing", "Entry 'notepad_main.missing' does not appear in notepad data"},
      {"entry_f", "Assert failure: (dataType == XQ_NDT_INTEGER)"},
      {"entry_list", "Assert failure: (numElements == XQNDS_NOT_AN_ARRAY)"},
      {"entry_neg", "Could not find index for 'notepad_main.entry_neg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(QyFatalTextOf([&] { app.GetNotepadTextIndex("notepad_main", c.tag); }), c.fatal);
  }
}

TEST_F(ZORApplicationTest, TheObjectManagerFollowsThePlayersHeadWhenItHasOne) {
  TestApplication& app = InGame();
  AddGlobalScope(false);
  parts.logic->Core().ready = true;
  HeadedActor actor;
  actor.head = XQVector3(4.0f, 5.0f, 6.0f);
  // Takes the place of the fixture's player at (1, 2, 3), while the actor's own position is the
  // origin. "at 4 5 6" can therefore only be the head.
  app.SetPlayerObject(&actor);
  // Exactly one step, so the object manager is updated once per call.
  platform->SetFrameTime(0.05f);
  app.UpdateInGame();
  EXPECT_EQ(parts.log.Matching("objectManager.Update"), Strings{"objectManager.Update 0.05 at 4 5 6"});
  // An actor without a head is followed where it stands.
  ZORSimpleActor headless;
  app.SetPlayerObject(&headless);
  parts.log.calls.clear();
  app.UpdateInGame();
  EXPECT_EQ(parts.log.Matching("objectManager.Update"), Strings{"objectManager.Update 0.05 at 0 0 0"});
  // Without a player there is nothing to follow.
  ScopedThrowingFatalReporter reporter;
  // This also drops the pointer to `headless`, a local that is destroyed before the application.
  app.ClearPlayerObject();
  EXPECT_EQ(QyFatalTextOf([&] { app.UpdateInGame(); }), "Assert failure: (m_ptrPlayerObject)");
}

TEST_F(ZORApplicationTest, TheCursorIsLeftAloneOverTheManuscriptAndTheCityMap) {
  struct Case {
    bool manuscript;
    bool cityMap;
    std::size_t updates;
  } cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.manuscript << c.cityMap);
    TestApplication& app = InGame();
    AddGlobalScope(false);
    parts.logic->Core().ready = true;
    parts.logic->GetManuscript()->SetShown(c.manuscript);
    parts.logic->GetCityMap()->SetShown(c.cityMap);
    // Long enough for several steps, yet at most one cursor update is expected, because the cursor
    // goes with the first step only.
    platform->SetFrameTime(0.15f);
    app.UpdateInGame();
    EXPECT_EQ(parts.log.Matching("mouse.UpdateCursor").size(), c.updates);
  }
}

TEST_F(ZORApplicationTest, TheFrontEndClearsTheHoverBeforeTheCursorUpdate) {
  TestApplication& app = Started();
  ZORMouseController* mouse = app.GetInputController()->GetMouseController();
  // Stands for a hover left from an earlier frame. The 0 in the log shows that it was cleared
  // before the update and not after it.
  mouse->SetCursorType(ZORMouseController::CURSOR_MAP_EXIT);
  app.UpdateFrontEnd();
  EXPECT_EQ(parts.log.Matching("mouse.UpdateCursor"), Strings{"mouse.UpdateCursor 0"});
  // A result that leaves the front end ends the frame before the cursor.
  parts.frontEnd->results = {ZOR_FE_RESULT_BACK_TO_GAME};
  parts.log.calls.clear();
  app.UpdateFrontEnd();
  EXPECT_TRUE(parts.log.Matching("mouse.UpdateCursor").empty());
}

TEST_F(ZORApplicationTest, StartConnectsTheInterfaceAndHidesTheEngineCursor) {
  TestApplication& app = Make();
  ZORLogic& logic = *app.GetLogic();
  // Checked before Start() as well, so the checks below show that Start() made the links and not
  // the constructor.
  EXPECT_FALSE(logic.GetPDA()->AreLinksConnected());
  app.Start();
  EXPECT_TRUE(logic.GetPDA()->AreLinksConnected());
  EXPECT_TRUE(logic.GetSpeechLine()->AreLinksConnected());
  EXPECT_TRUE(logic.GetManuscript()->AreLinksConnected());
  EXPECT_TRUE(logic.GetCityMap()->AreLinksConnected());
  EXPECT_TRUE(logic.GetPointInteractMap()->IsLayerConnected());
  EXPECT_TRUE(logic.GetInvUI()->AreLinksConnected());
  EXPECT_TRUE(logic.GetSpeechUI()->AreLinksConnected());
  // The front end's controls screen puts the game on the point-and-click map.
  EXPECT_EQ(logic.GetInteractMap(), static_cast<ZORInteractMapBase*>(logic.GetPointInteractMap()));
  QyInputManager* input = QyInputManager::Find();
  ASSERT_NE(input, nullptr);
  // An empty mouse slot gives a null cast, and the cursor check is then left out.
  if (auto* mouse = dynamic_cast<QyBaseMouse*>(input->GetMouseSlot(0))) {
    EXPECT_EQ(mouse->GetCursorShown(), 0u);
  }
}

TEST_F(ZORApplicationTest, TheGameInterfaceHidesAndShowsAsOne) {
  TestApplication& app = Started();
  ZORLogic& logic = *app.GetLogic();
  // The set is darkened to a quarter of its light and no cut scene runs.
  app.StartFade(0.25f, 0.0f);
  // One layer is shown and one is hidden before the interface goes off, so the loop can tell "put
  // back as it was" from "shown".
  app.GetCutSceneLayer()->Hide();
  // Hides first and then shows, since a new application has its interface visible.
  for (bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    app.SetGameUIVisible(visible);
    const bool hidden = !visible;
    EXPECT_EQ(logic.GetSpeechLine()->IsHidden(), hidden);
    // Taken off the screen and put back as they were.
    EXPECT_EQ(app.GetFadeLayer()->IsEnabled(), visible);
    // (1 - 0.25) * 255 is 191.25, cut to 191. Hiding and showing must not restart or change the
    // darkening.
    EXPECT_EQ(app.GetFadeLayer()->GetTargetAlpha(), 191.0f);
    EXPECT_EQ(app.GetCutSceneLayer()->IsEnabled(), visible);
    // Hiding works through the enabled flag and leaves the visible flag alone. A cut-scene layer
    // that was hidden before therefore stays hidden when the interface returns.
    EXPECT_FALSE(app.GetCutSceneLayer()->IsVisible());
    EXPECT_EQ(logic.GetCityMap()->IsHidden(), hidden);
    EXPECT_EQ(logic.GetManuscript()->IsHidden(), hidden);
    EXPECT_EQ(logic.GetPointInteractMap()->IsLayerHidden(), hidden);
    EXPECT_EQ(logic.GetSpeechUI()->IsHidden(), hidden);
    EXPECT_EQ(logic.GetInvUI()->IsHidden(), hidden);
    EXPECT_EQ(logic.GetPDA()->IsHidden(), hidden);
    EXPECT_EQ(app.GetFlashingIcon()->IsHidden(), hidden);
    // The logo manager waits while the interface is hidden, and goes on when it is shown again.
    EXPECT_EQ(parts.logoManager->IsPaused(), hidden);
    EXPECT_EQ(app.GetLogoLayer()->IsEnabled(), visible);
    EXPECT_FALSE(app.GetLogoLayer()->IsVisible());
  }
}

TEST_F(ZORApplicationTest, TheEndOfAGameLeavesTheCameraNothingOfIt) {
  TestApplication& app = InGame();
  ZORCameraManager& cameras = *app.GetGameCameraManager();
  // A script made the camera follow a bone of an object of this game, and
  // a cut-scene holds the camera.
  XQProcess process;
  XQLogicForChaptersForSetsObject statue(&process, "statue");
  // The camera manager gets a plain pointer to an object it does not own, which is why the end of
  // a game must clear it.
  cameras.SetTargetObject(&statue);
  cameras.SetTargetBone(5000);
  cameras.SetCameraOverride(1);
  cameras.m_cameraType = XQCameraManagerForSets::CT_STATIC;
  // The game ends: the application restarts the logic, which frees every
  // object of the game.
  parts.logic->answers = {{false, ZORLogic::ERROR_END_GAME}};
  platform->SetFrameTime(0.05f);
  app.UpdateInGame();
  ASSERT_EQ(app.GetState(), ZOR_APP_STATE_FRONT_END);
  // The four values set above are back at those of a camera without a target. A pointer left here
  // would lead to a freed object at the next camera update.
  EXPECT_EQ(cameras.m_targetObject, nullptr);
  EXPECT_EQ(cameras.m_boneID, 0u);
  EXPECT_EQ(cameras.m_disableXQCamera, 0u);
  EXPECT_EQ(cameras.m_cameraType, XQCameraManagerForSets::CT_NORMAL);
}

TEST_F(ZORApplicationTest, ANewGameShowsTheInventoryWithNothingExamined) {
  TestApplication& app = InGame();
  RecordingSlot<Gui::MessageBool> examine(&app.GetGui()->GetEventManager(), "examine");
  ASSERT_TRUE(examine.Listen("INV", "ChangeExamine"));
  app.GetLogic()->GetInvUI()->SetExamining(true);
  ASSERT_EQ(examine.count, 1);
  // The signal carries the opposite of "examining": SetExamining(true) sends false, and the
  // restart, with nothing examined, sends true.
  EXPECT_FALSE(examine.last.value);
  app.GetLogic()->Restart();
  ASSERT_EQ(examine.count, 2);
  EXPECT_TRUE(examine.last.value);
}

// A new game gives the game back the level scenes that the menus' scene
// switched off, even when no closing of the menus does it first.
TEST_F(ZORApplicationTest, ARestartGivesBackTheLevelScenesTheMenusSwitchedOff) {
  TestApplication& app = InGame();
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  ASSERT_NE(scenes, nullptr);
  QyNodePtr level(new QySgNode);
  level->SetName("QY_LEVEL_sample");
  level->SetBaseFlags(level->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  // The node has its name and its enabled flag before it joins the scene, and it joins before the
  // menus show, because Show() is what switches it off.
  scenes->AppendSgNode(static_cast<QySgNode*>(level.Get()));
  ZORFrontEndScene& menus = app.GetFrontEndManager()->GetScene();
  menus.Show();
  ASSERT_EQ(level->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  app.GetLogic()->Restart();
  EXPECT_NE(level->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  EXPECT_TRUE(menus.GetDisabledLevels().empty());
  // Hide() comes after the restart has already emptied the list. The node is then taken out of the
  // scene graph that the test put it in.
  menus.Hide();
  scenes->RemoveSgNode(static_cast<QySgNode*>(level.Get()));
}

TEST_F(ZORApplicationTest, TheInterfaceIconsGoWithTheLogic) {
  TestApplication& app = InGame();
  app.Update();
  ASSERT_TRUE(ZORCommonUIComponents::IsLoaded());
  // Counted while the icons are loaded. The difference has to be exactly the number of interface
  // textures: a smaller drop would mean that some outlive the logic.
  const int live = IconTexture::Live();
  application.reset();
  EXPECT_FALSE(ZORCommonUIComponents::IsLoaded());
  EXPECT_EQ(IconTexture::Live(), live - static_cast<int>(ZOR_UI_TEXTURE_NUM_TEXTURES));
}

TEST_F(ZORApplicationTest, AScriptsMovieBlocksSavingUntilItEnds) {
  TestApplication& app = InGame();
  ZORLogic& logic = *app.GetLogic();
  // The player's mode is set once and not again, so the changes of IsSaveAllowed() below come from
  // the logo manager alone, which is asked at the time of the call.
  logic.UpdateSaveAllowed(ZOR_PLAYER_MODE_FREE_ROAMING);
  ASSERT_TRUE(app.GetLogoManager()->IsFinished());
  EXPECT_TRUE(logic.IsSaveAllowed());
  // A script queues a movie and starts it in game.
  app.GetLogoManager()->AddVideo("mov_scene", 2.0f, false);
  app.GetLogoManager()->Start();
  EXPECT_FALSE(logic.IsSaveAllowed());
  // It ends.
  app.GetLogoManager()->Finish();
  EXPECT_TRUE(logic.IsSaveAllowed());
}

TEST_F(ZORApplicationTest, AFocusLossAsksForOneMoreFrameOfTheSet) {
  TestApplication& app = InGame();
  parts.logic->SetRunning();
  ASSERT_FALSE(app.IsOneFrameRenderRequested());
  // The window loses the focus: the logic's step asks for a frame.
  app.GetInputController()->SetFocus(false);
  platform->SetFrameTime(0.05f);
  // The core is not ready yet, so this step runs the logic without its managers and needs no
  // "global" scope.
  app.UpdateInGame();
  EXPECT_TRUE(app.IsOneFrameRenderRequested());
  // The in-game render draws it.
  parts.logic->Core().ready = true;
  // The render uses the request up: one loss of focus gives one more frame, not one after another.
  app.Render();
  EXPECT_FALSE(app.IsOneFrameRenderRequested());
  app.GetInputController()->SetFocus(true);
}

TEST_F(ZORApplicationTest, CharacterEventsReachTheGamesHandlerWhileTheApplicationLives) {
  QyNavMeshManager* navigation = QyNavMeshManager::Find();
  auto* audio = dynamic_cast<QyAudioManagerBase*>(QyAudioManagerBase::Find());
  QyMessageManager* messages = QyMessageManager::Find();
  ASSERT_TRUE(navigation && audio && messages);
  const QyString name("NAV_CHARACTER_EVENTS");
  std::uint32_t engineIndex = 0;
  // Before the game is there the name leads to the engine's own handler. Its index is kept,
  // because the game's handler has to appear under the same one.
  ASSERT_EQ(QyFindMessageHandler(name, &engineIndex), &navigation->GetMessageHandler());

  // The engine plays every character on its test material, stone here; a
  // node "X_foot" below an entity that is no character of the game.
  const std::uint32_t audioFlags = audio->GetBaseFlags();
  // The old flags are kept in audioFlags and put back at the end.
  audio->SetBaseFlags(audioFlags | QY_BASEFLAG_ENABLED);
  navigation->SetCurrentTestMaterial(2);
  auto* stone = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
  stone->SetName("X_FOOTDOWN_STONE");
  audio->AppendDefNode(stone);
  QyNodePtr character(new QySgEntityNode);
  auto* foot = new QySgNode;
  static_cast<QySgNode*>(character.Get())->AddChild(foot);
  foot->SetName("X_foot");
  // A footstep as an animation's event sends it: the handler found by name,
  // the message by its name in the handler's table.
  const auto footstep = [&] {
    // Looked up anew at each call, because the handler behind the name changes during the test.
    // The packed word and SetHandler() must come from the same lookup.
    std::uint32_t index = 0;
    QyMessageHandlerBase* handler = QyFindMessageHandler(name, &index);
    QyMessage message;
    message.SetTarget(foot);
    message.SetHandler(handler);
    message.SetPackedWord(QyMessage::Pack(index, handler->FindMessage(QyString("FOOTDOWN")), false));
    messages->SendMessage(message);
    return index;
  };

  // While the game runs, the name finds the game's handler in the engine's
  // place: it plays nothing for a node of no character of the game.
  TestApplication& app = Make();
  std::uint32_t index = 0;
  EXPECT_EQ(QyFindMessageHandler(name, &index), app.GetNavMeshHandler());
  EXPECT_EQ(index, engineIndex);
  EXPECT_EQ(footstep(), engineIndex);
  // The same footstep does play at the end of the test, so this 0 is the game handler's doing and
  // not a fault in the setup.
  EXPECT_EQ(stone->instancesMade, 0);
  // A second application takes the place in turn and gives it back.
  Make();
  EXPECT_EQ(QyFindMessageHandler(name, nullptr), application->GetNavMeshHandler());
  application.reset();
  // With the application gone the engine's handler is back under the same name and index.
  // Otherwise the next message would reach a handler that no longer exists.
  EXPECT_EQ(QyFindMessageHandler(name, &index), &navigation->GetMessageHandler());
  EXPECT_EQ(index, engineIndex);
  footstep();
  // One in all: the footstep sent during the game added nothing, and the one just sent reached the
  // engine's handler.
  EXPECT_EQ(stone->instancesMade, 1);

  // Takes the test's changes out of the engine again, which outlives the local `character`.
  navigation->GetPool(1, 2).Clear();
  navigation->SetCurrentTestMaterial(0);
  static_cast<QySgNode*>(character.Get())->Detach();
  audio->RemoveDefNode(stone);
  audio->SetBaseFlags(audioFlags);
}

TEST_F(ZORApplicationTest, UpdateWaitsForTheKeysToBeReleasedAndSizesTheGui) {
  TestApplication& app = Started();
  app.GetInputController()->SetSuppressUntilReleased(true);
  app.Update();
  EXPECT_EQ(parts.log.Matching("inputController.ApplySuppressUntilReleased").size(), 1u);
  EXPECT_FALSE(app.GetInputController()->IsSuppressingUntilReleased());
  // Without the wait the controller is not asked.
  parts.log.calls.clear();
  app.Update();
  EXPECT_TRUE(parts.log.Matching("inputController.ApplySuppressUntilReleased").empty());
  // The size is compared only where a window manager exists.
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    EXPECT_EQ(app.GetGui()->GetScreenWidth(), static_cast<std::int32_t>(windows->GetBackBufferWidth()));
    EXPECT_EQ(app.GetGui()->GetScreenHeight(), static_cast<std::int32_t>(windows->GetBackBufferHeight()));
  }
}

TEST_F(ZORApplicationTest, EveryRenderForgetsTheCursorRay) {
  const ZORCursorPick::Ray stale{QyVector4(1.0f, 2.0f, 3.0f, 1.0f), QyVector4(0.0f, 0.0f, 1.0f, 0.0f)};
  TestApplication& app = Started();
  // Set before the render, so its absence afterwards is the work of Render().
  ZORCursorPick::Instance().SetRay(&stale);
  app.Render();
  EXPECT_FALSE(ZORCursorPick::Instance().IsRayValid());
  // A game frame without an engine mouse or window has no ray to pass.
  InGame();
  parts.logic->Core().ready = true;
  ZORCursorPick::Instance().SetRay(&stale);
  application->Render();
  // A condition of the check below: with an engine mouse the render could put a fresh ray in place
  // of the stale one. A missing input manager counts as no mouse.
  ASSERT_EQ(QyInputManager::Find() ? QyInputManager::Find()->GetMouseSlot(0) : nullptr, nullptr);
  EXPECT_FALSE(ZORCursorPick::Instance().IsRayValid());
}

}  // namespace

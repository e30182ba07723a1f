#include "game/app/ZORApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/app/ZORPlatformPC.h"
#include "gui/Gui.h"
#include "gui/GuiFileBase.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RecordingApplicationParts.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

// The game platform with frames that can be withheld.
class TestPlatform final : public ZORPlatformPC {
 public:
  using ZORPlatformPC::ZORPlatformPC;
  int FrameStep() override { return framesWithheld ? 0 : ZORPlatformPC::FrameStep(); }
  bool framesWithheld = false;
};

// The application with its state updates open to the test.
class TestApplication final : public ZORApplicationPC {
 public:
  using ZORApplication::UpdateFrontEnd;
  using ZORApplication::UpdateInGame;
  using ZORApplication::UpdateLogos;
  using ZORApplicationPC::ZORApplicationPC;
};

class ZORApplicationTest : public ::testing::Test {
 protected:
  ZORApplicationTest() { QyFrameState::SetFrameDelta(1.0f / 60.0f); }
  ~ZORApplicationTest() override {
    application.reset();
    platform.reset();
  }

  TestApplication& Make(const char* commandLine = "") {
    application.reset();
    platform.reset();
    platform = std::make_unique<TestPlatform>(&engine.Platform(), commandLine, 1);
    application = std::make_unique<TestApplication>(platform.get(), &parts);
    return *application;
  }
  TestApplication& Started(const char* commandLine = "") {
    Make(commandLine).Start();
    parts.log.calls.clear();
    return *application;
  }
  // Moves the application into the game.
  TestApplication& InGame() {
    Started("-usecommandfile=on");
    EXPECT_EQ(application->GetState(), ZOR_APP_STATE_IN_GAME);
    return *application;
  }

  HeadlessEngine engine;
  RecordingApplicationParts parts;
  std::unique_ptr<TestPlatform> platform;
  std::unique_ptr<TestApplication> application;
};

TEST_F(ZORApplicationTest, BuildsItsPartsInOrderAndTakesThemDownInTheOrderOfUse) {
  TestApplication& app = Make();
  EXPECT_EQ(parts.log.calls,
            (Strings{"create gui", "create objectManager", "gui.LoadScreenFile data\\global\\ui\\Calvorn.xml",
                     "gui.AttachLoadedLayers", "create logic", "logic.Init", "create frontEnd",
                     "create logoManager", "create loadingScreen", "create inputController 1"}));
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_NONE);
  EXPECT_EQ(ZORApplication::Find(), &app);

  // The GUI: folders, text converter, reference size, layers and signals.
  Gui::Gui& gui = *app.GetGui();
  EXPECT_STREQ(gui.GetImageFolder(), "data\\global\\ui\\");
  ASSERT_EQ(gui.GetSearchFolders().size(), 3u);
  EXPECT_STREQ(gui.GetSearchFolders()[2].c_str(), "concept_art\\");
  EXPECT_EQ(gui.GetLocalStringConversion(), ZORLocalStringManager::Find());
  EXPECT_EQ(gui.GetReferenceWidth(), 1000);
  EXPECT_EQ(gui.GetReferenceHeight(), 1000);
  EXPECT_STREQ(app.GetFadeLayer()->GetName(), "FADEL_Root_Layer");
  EXPECT_TRUE(app.GetFadeLayer()->IsVisible());
  EXPECT_STREQ(app.GetLogoLayer()->GetName(), "CN_LogoLayer");
  EXPECT_FALSE(app.GetLogoLayer()->IsVisible());
  EXPECT_STREQ(app.GetCutSceneLayer()->GetName(), "SCENEL_Root_Layer");
  EXPECT_STREQ(gui.CreateSignal("CutScene", "BringOutBarsInst")->GetOwner(), "CutScene");
  EXPECT_EQ(Gui::GuiFileBase::GetFactory(), &ZORApplication::CreateGuiFile);
  // The global texts are loaded.
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading");

  parts.log.calls.clear();
  application.reset();
  EXPECT_EQ(parts.log.calls, (Strings{"inputController.SaveKeyMapping", "inputController deleted",
                                      "logoManager deleted", "frontEnd deleted", "loadingScreen deleted",
                                      "logic deleted", "objectManager deleted", "gui deleted"}));
  EXPECT_EQ(ZORApplication::Find(), nullptr);
  EXPECT_EQ(ZORApplication::GetTranslatedText("S_LOADING"), nullptr);
  EXPECT_EQ(Gui::GuiFileBase::GetFactory(), nullptr);
  // A second application can be built.
  Make();
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading");
}

TEST_F(ZORApplicationTest, StartChoosesTheFirstStateAndTheLogoQueue) {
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
    TestApplication& app = Make(c.commandLine);
    app.Start();
    EXPECT_EQ(app.GetState(), c.state);
    EXPECT_EQ(parts.log.Matching("frontEnd.Start"),
              Strings{c.silent ? "frontEnd.Start silent" : "frontEnd.Start"});
    const auto& queue = parts.logoManager->GetQueue();
    if (c.legal) {
      ASSERT_EQ(queue.size(), 5u);
      EXPECT_EQ(queue[0].name, c.legal);
      EXPECT_EQ(queue[0].duration, 10.0f);
      const Strings movies = {"mov_cvn", "mov_pellory", "mov_nvidia", "mov_ambx"};
      for (std::size_t i = 1; i < queue.size(); ++i) {
        EXPECT_EQ(queue[i].name, movies[i - 1]);
        EXPECT_EQ(queue[i].duration, 0.0f);
      }
      for (const auto& entry : queue) EXPECT_EQ(entry.flag, 1);
      EXPECT_EQ(parts.log.Matching("logoManager.Start"), Strings{"logoManager.Start"});
    } else {
      EXPECT_TRUE(queue.empty());
      EXPECT_TRUE(parts.log.Matching("logoManager.Start").empty());
    }
    EXPECT_FALSE(app.GetDebugMode());
    EXPECT_EQ(parts.log.Matching("frontEnd.SetDebugMode"), Strings{"frontEnd.SetDebugMode off"});
  }
  EXPECT_EQ(parts.log.Matching("logic.StartChapter"), Strings{"logic.StartChapter paris:chapter1:hotel"});
  EXPECT_EQ(parts.logic->GetInputController(), parts.inputController);
}

TEST_F(ZORApplicationTest, StartConnectsTheLayersAndSendsTheBarsAway) {
  Make();
  parts.log.calls.clear();
  application->Start();
  EXPECT_EQ(parts.log.Matching("gui.Connect"),
            (Strings{"gui.ConnectGlobalEvents", "gui.ConnectLinks FADEL_Root_Layer",
                     "gui.ConnectLinks SCENEL_Root_Layer", "gui.ConnectLinks CN_LogoLayer",
                     "gui.ConnectRootLinks"}));
  EXPECT_EQ(application->GetGui()->CreateSignal("CutScene", "BringOutBarsInst")->GetEmitCount(), 1u);
}

TEST_F(ZORApplicationTest, TheStatesFollowTheirTable) {
  // 1 -> 2 when the logo sequence ends; 2 -> 3 / 4 by the front end's result.
  TestApplication& app = Started();
  engine.AdvanceSeconds(11.0);
  platform->FrameStep();
  app.UpdateLogos();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_LOGOS);
  for (int i = 0; i < 4; ++i) app.UpdateLogos();
  EXPECT_EQ(app.GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(parts.log.Matching("frontEnd.Show"), Strings{"frontEnd.ShowMainMenu"});
  EXPECT_EQ(parts.inputController->GetMouseController()->IsActive(), false);

  struct Case {
    std::int32_t result;
    std::int32_t state;
  } cases[] = {
      {ZORFrontEndManager::RESULT_NONE, ZOR_APP_STATE_FRONT_END},
      {ZORFrontEndManager::RESULT_RETURN_TO_GAME, ZOR_APP_STATE_IN_GAME},
      {ZORFrontEndManager::RESULT_NEW_GAME, ZOR_APP_STATE_START_GAME},
      {ZORFrontEndManager::RESULT_GAME_LOADED, ZOR_APP_STATE_IN_GAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    parts.frontEnd->results = {c.result};
    parts.log.calls.clear();
    app.UpdateFrontEnd();
    EXPECT_EQ(app.GetState(), c.state);
    // The frame ends at a result that leaves the front end.
    EXPECT_EQ(parts.log.Matching("gui.Update").size(), c.state == ZOR_APP_STATE_FRONT_END ? 1u : 0u);
  }

  // 4 -> 3 and 5 -> 3 on the next update.
  parts.log.calls.clear();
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
  EXPECT_EQ(app.GetInputLockCountdown(), 0.0f);
  platform->framesWithheld = false;
  parts.inputController->SetLastKey(57);
  app.Update();
  EXPECT_EQ(parts.log.Matching("gui.OnKeyPress"), Strings{"gui.OnKeyPress 57"});
  EXPECT_FALSE(parts.log.Matching("logic.Run").empty());
}

TEST_F(ZORApplicationTest, TheDebugKeySequenceTogglesTheDebugMode) {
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
    TestApplication& app = Started();
    for (std::int32_t key : c.keys) {
      parts.inputController->SetLastKey(key);
      app.UpdateFrontEnd();
    }
    EXPECT_EQ(app.GetDebugMode(), c.debug);
    EXPECT_EQ(parts.frontEnd->GetDebugMode(), c.debug);
  }
}

TEST_F(ZORApplicationTest, CloseRequestsDependOnTheState) {
  TestApplication& app = Make();
  EXPECT_FALSE(app.OnCloseRequest());  // not started
  app.Start();
  EXPECT_TRUE(app.OnCloseRequest());  // logos: closes at once

  InGame();
  EXPECT_FALSE(application->OnCloseRequest());
  EXPECT_EQ(application->GetState(), ZOR_APP_STATE_FRONT_END);
  const Strings exitQuestion = {"frontEnd.ShowPauseMenu",
                                "frontEnd.ClearPendingDialog",
                                "frontEnd.EmitSignal FE_HideModals",
                                "frontEnd.EmitSignal FE_CloseKeyPress",
                                "frontEnd.EmitSignal FE_QuitToMain_Cancel",
                                "frontEnd.EmitSignal FE_Confirm_ExitGame"};
  EXPECT_EQ(parts.log.calls, exitQuestion);

  // In the front end the question opens again, unless a countdown runs.
  parts.log.calls.clear();
  EXPECT_FALSE(application->OnCloseRequest());
  EXPECT_EQ(parts.log.calls, Strings(exitQuestion.begin() + 1, exitQuestion.end()));
  parts.log.calls.clear();
  parts.frontEnd->countdown = true;
  EXPECT_FALSE(application->OnCloseRequest());
  EXPECT_TRUE(parts.log.calls.empty());
}

TEST_F(ZORApplicationTest, FadesSetTheTargetAlphaAndTheRate) {
  TestApplication& app = Started();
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
    app.GetFadeLayer()->SetAlpha(255);
    app.StartFade(c.level, c.seconds);
    EXPECT_EQ(app.GetFadeLayer()->GetTargetAlpha(), c.target);
    EXPECT_FLOAT_EQ(app.GetFadeLayer()->GetFadeRate(), c.rate);
  }
}

TEST_F(ZORApplicationTest, CutSceneBarsAndTheLogoLayer) {
  TestApplication& app = Started();
  Gui::Gui& gui = *app.GetGui();
  app.BringInCutSceneBars(true);
  app.BringInCutSceneBars(false);
  app.BringOutCutSceneBars(false);
  EXPECT_EQ(gui.CreateSignal("CutScene", "BringInBarsInst")->GetEmitCount(), 1u);
  EXPECT_EQ(gui.CreateSignal("CutScene", "BringInBars")->GetEmitCount(), 1u);
  EXPECT_EQ(gui.CreateSignal("CutScene", "BringOutBars")->GetEmitCount(), 1u);
  app.GetFadeLayer()->Hide();
  app.GetLogoLayer()->Show();
  app.HideCutSceneBars();
  EXPECT_EQ(gui.CreateSignal("CutScene", "BringOutBarsInst")->GetEmitCount(), 2u);  // one from Start
  EXPECT_TRUE(app.GetFadeLayer()->IsVisible());
  EXPECT_FALSE(app.GetLogoLayer()->IsVisible());
  app.SetLogoLayerFade(false);
  EXPECT_EQ(app.GetLogoLayer()->GetTargetAlpha(), 0);
}

TEST_F(ZORApplicationTest, RenderDrawsByState) {
  TestApplication& app = Started();
  platform->SetFrameTime(0.25f);
  app.Render();
  EXPECT_EQ(parts.log.calls, (Strings{"loadingScreen.Render 0 0.25", "gui.Render"}));
  parts.log.calls.clear();
  app.EnterLoadGameState(1);
  app.Render();
  EXPECT_EQ(parts.log.calls, (Strings{"gui.Render", "loadingScreen.Render 0 0.25"}));

  Started("-startat=a:b:c");
  platform->SetFrameTime(0.5f);
  application->Render();
  EXPECT_EQ(parts.log.calls, Strings{"loadingScreen.Render 1 0.5"});
}

TEST_F(ZORApplicationTest, AccessorsAssertTheirMembers) {
  ScopedThrowingFatalReporter reporter;
  TestApplication& app = Make();
  EXPECT_EQ(QyFatalTextOf([&] { app.GetPlayerObject(); }), "Assert failure: (m_ptrPlayerObject)");
  EXPECT_EQ(QyFatalTextOf([&] { app.SetPlayerObject(nullptr); }), "Assert failure: (ptrPlayerObject)");
  EXPECT_EQ(app.GetLogic(), parts.logic);
  EXPECT_EQ(app.GetInputController(), parts.inputController);
  EXPECT_NE(app.GetInputPolicy(), nullptr);
  EXPECT_EQ(app.GetLoadingScreen(), parts.loadingScreen);
}

TEST_F(ZORApplicationTest, TheInGameFrameRunsTheLogicInSubStepsOfAtMostAFiftieth) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float frameTime;
    float sceneDelta;
    Strings runs;
    const char* guiUpdate;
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
      {ZORLogic::ERROR_END_GAME, ZOR_APP_STATE_FRONT_END, "frontEnd.ShowErrorMenu"},
      {ZORLogic::ERROR_START_CHAPTER, ZOR_APP_STATE_START_GAME, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TestApplication& app = InGame();
    parts.logic->answers = {{false, c.code}};
    platform->SetFrameTime(0.13f);
    app.UpdateInGame();
    EXPECT_EQ(app.GetState(), c.state);
    // No further sub-step runs; the GUI still gets the elapsed time.
    EXPECT_EQ(parts.log.Matching("logic.Run"), Strings{"logic.Run 0.05 first"});
    EXPECT_EQ(parts.log.Matching("gui.Update"), Strings{"gui.Update 0.05"});
    EXPECT_EQ(parts.log.Matching("frontEnd.Show"), c.menu ? Strings{c.menu} : Strings{});
    EXPECT_EQ(platform->GetFrameTime(), 0.13f);
  }

  ScopedThrowingFatalReporter reporter;
  TestApplication& app = InGame();
  parts.logic->answers = {{false, ZORLogic::ERROR_UNDEFINED}};
  EXPECT_EQ(QyFatalTextOf([&] { app.UpdateInGame(); }), "Assert failure: (false)");
}

TEST_F(ZORApplicationTest, AFadeInRequestIsTakenOnceTheCoreIsReady) {
  TestApplication& app = InGame();
  parts.logic->RequestFadeIn();
  platform->SetFrameTime(0.05f);
  app.UpdateInGame();
  EXPECT_TRUE(parts.logic->IsFadeInRequested());
  parts.logic->Core().ready = true;
  app.GetFadeLayer()->SetAlpha(255);
  app.UpdateInGame();
  EXPECT_FALSE(parts.logic->IsFadeInRequested());
  EXPECT_EQ(app.GetFadeLayer()->GetTargetAlpha(), 0);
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

}  // namespace

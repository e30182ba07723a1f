// Script rows that act on the application itself (the screen's fade, the
// ambient light, the cut-scene bars, the logo layer, the full-screen movies
// and the PDA on the player's hand), called by the chapter's script in the
// whole game on the sample installation, one row each time the player
// presses a key.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORFrontEndText.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/interface/ZORPDA.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/Slot.h"
#include "platform/HidUsages.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// The screen's movie control as the logo manager reaches it: records what it
// is asked, answers the frame query with its frame and frame count, and says
// when its movie has played out, as a movie control does.
class MovieControl final : public Gui::Slot<Gui::MessageMovie> {
 public:
  explicit MovieControl(Gui::EventManager* events) : m_finished(events, "Test", "MovieFinished") {
    Register(events, "Test", "ChangeMovie");
  }
  void Invoke(Gui::MessageMovie& message) override {
    commands.push_back(message.command);
    if (message.command == ZORLogoManager::MOVIE_PLAY) played.emplace_back(message.name.c_str());
    if (message.command == ZORLogoManager::MOVIE_QUERY) {
      message.frame = frame;
      message.frameCount = frameCount;
    }
  }
  // The movie reaches its last frame and ends.
  void PlayOut() {
    frame = frameCount;
    m_finished.EmitEmpty();
  }
  std::vector<std::int32_t> commands;
  std::vector<std::string> played;
  std::int32_t frame = 0;
  std::int32_t frameCount = 100;

 private:
  Gui::Signal<Gui::MessageEmpty> m_finished;
};

// The program at the sample's set.
class CalvornWholeGameRowsTest : public WholeGameTest {
 protected:
  CalvornWholeGameRowsTest() = default;
  ~CalvornWholeGameRowsTest() override {
    run.reset();
    ZORFrontEndText::SetChosenLanguage(-1);
  }
  CalvornWholeGameRowsTest(const CalvornWholeGameRowsTest&) = delete;
  CalvornWholeGameRowsTest& operator=(const CalvornWholeGameRowsTest&) = delete;

  Gui::EventManager& Events() { return Game().GetGui()->GetEventManager(); }
};

TEST_F(CalvornWholeGameRowsTest, AFadeDarkensTheScreenOverItsTimeAndTheAmbientLightFollows) {
  desktop.scriptedAmbientRuntime().ScriptReady();
  ASSERT_EQ(StartWithRows({{47, {RowFloat(0.0f), RowFloat(0.0f)}},
                           {47, {RowFloat(25.0f), RowFloat(2.0f)}},
                           {47, {RowFloat(100.0f), RowFloat(0.0f)}}},
                          10),
            "")
      << desktop.debugText();
  Gui::Layer& fade = *Game().GetFadeLayer();
  const QyNodePtr node = QyAmBXLiteManager::Find()->FindSgByName("QySgAmBXLiteNode");
  const auto* light = dynamic_cast<const QySgAmBxLiteNode*>(node.Get());
  ASSERT_NE(light, nullptr) << "the ready runtime made the connection node";

  // To black at once: the covering layer fully opaque by the next frame.
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FLOAT_EQ(light->GetLevelTarget(), 0.0f);
  ASSERT_FLOAT_EQ(fade.GetAlpha(), 255.0f);

  // To 25 % over two seconds: the covering layer goes to 255 - 0.25 x 255,
  // 32 a second.
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FLOAT_EQ(fade.GetTargetAlpha(), 191.0f);
  EXPECT_FLOAT_EQ(light->GetLevelTarget(), 0.25f);
  Frames(28);
  EXPECT_NEAR(fade.GetAlpha(), 223.0f, 1.5f) << "halfway after one of the two seconds";
  Frames(40);
  EXPECT_FLOAT_EQ(fade.GetAlpha(), 191.0f);

  // Back to full light at once.
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FLOAT_EQ(light->GetLevelTarget(), 1.0f);
  EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.0f);
}

TEST_F(CalvornWholeGameRowsTest, TheCutSceneBarsAndTheLogoLayerFollowTheirRows) {
  ASSERT_EQ(StartWithRows({{254, {RowInt(0)}},
                           {254, {RowInt(1)}},
                           {255, {RowInt(5)}},
                           {255, {RowInt(0)}},
                           {302, {RowInt(1)}},
                           {302, {RowInt(0)}}},
                          10),
            "")
      << desktop.debugText();
  RecordingSlot<Gui::MessageEmpty> in(&Events(), "in");
  RecordingSlot<Gui::MessageEmpty> inInstant(&Events(), "inInstant");
  RecordingSlot<Gui::MessageEmpty> out(&Events(), "out");
  RecordingSlot<Gui::MessageEmpty> outInstant(&Events(), "outInstant");
  ASSERT_TRUE(in.Listen("CutScene", "BringInBars"));
  ASSERT_TRUE(inInstant.Listen("CutScene", "BringInBarsInst"));
  ASSERT_TRUE(out.Listen("CutScene", "BringOutBars"));
  ASSERT_TRUE(outInstant.Listen("CutScene", "BringOutBarsInst"));
  const struct {
    std::int32_t row;
    std::int32_t instant;
    std::vector<int> counts;  // in, in at once, out, out at once
  } rows[] = {
      {254, 0, {1, 0, 0, 0}},
      {254, 1, {1, 1, 0, 0}},
      {255, 5, {1, 1, 0, 1}},  // any non-zero value is at once
      {255, 0, {1, 1, 1, 1}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.row) + " " + std::to_string(r.instant));
    EXPECT_EQ(NextRow(), 1);
    EXPECT_EQ((std::vector<int>{in.count, inInstant.count, out.count, outInstant.count}), r.counts);
  }

  Gui::Layer& logo = *Game().GetLogoLayer();
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FLOAT_EQ(logo.GetTargetAlpha(), 255.0f);
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FLOAT_EQ(logo.GetTargetAlpha(), 0.0f);
}

TEST_F(CalvornWholeGameRowsTest, MoviesPlayInTheChosenLanguageAndTheFrameWaitEndsNearTheirEnd) {
  // With the menus, to choose a language on; the movies the rows play, long
  // enough to play on through the test (the menus' movie control plays them
  // beside the test's).
  sample.AddFrontEnd();
  for (const char* name : {"intro", "intro.en", "intro.es", "outro"}) {
    AviBuilder movie;
    movie.width = 16;
    movie.height = 16;
    movie.frames = 100;
    movie.framesPerSecond = 1;
    sample.AddDataFile(std::string(SampleInstallBuilder::kGuiFolder) + name + ".avi", movie.Build());
  }
  ASSERT_EQ(StartWithRows({{301, {RowInt(0)}},
                           {88, {RowText("intro")}},
                           {301, {RowInt(0)}},
                           {301, {RowInt(10)}},
                           {301, {RowInt(-50)}},
                           {88, {RowText("intro")}},
                           {301, {RowInt(INT_MIN)}},
                           {319, {RowText("intro")}},
                           {319, {RowText("intro")}},
                           {309, {RowFloat(0.5f)}},
                           {88, {RowText("outro")}},
                           {309, {RowFloat(0.0f)}},
                           {301, {RowInt(INT_MIN)}}},
                          10),
            "")
      << desktop.debugText();
  ZORLogoManager& movies = *Game().GetLogoManager();
  ASSERT_TRUE(movies.IsFinished()) << "the start at a chapter skipped the logos";
  MovieControl control(&Events());
  ASSERT_TRUE(Events().ConnectSignal("LOGOS", "ChangeVideo", "Test", "ChangeMovie"));
  ASSERT_TRUE(Events().ConnectSignal("Test", "MovieFinished", "LOGOS", "StartMoveNextLogo"));

  // No movie: the wait is done at once.
  EXPECT_EQ(NextRow(), 1);

  EXPECT_EQ(NextRow(), 1);
  EXPECT_EQ(control.played, std::vector<std::string>{"intro"});
  EXPECT_FALSE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 1u);
  Frames(2);
  EXPECT_FALSE(movies.IsFinished()) << "a movie without a duration plays until its end";

  // Frames before the end: 0 waits for the last frame, 10 for the tenth
  // before it.
  const struct {
    std::int32_t before;
    std::int32_t waiting;
    std::int32_t done;
  } waits[] = {{0, 98, 100}, {10, 89, 90}};
  for (const auto& w : waits) {
    SCOPED_TRACE(w.before);
    control.frame = w.waiting;
    EXPECT_EQ(NextRow(), 0);
    const std::int32_t step = Global(SampleInstallBuilder::kRowStepVariable);
    Frames(2);
    EXPECT_LT(RowsDone(), step) << "still waiting";
    // The manager reads the movie's frame after the logic's step.
    control.frame = w.done;
    Frames(2);
    EXPECT_EQ(RowsDone(), step);
  }
  // A negative count waits past the last frame, until the movie is over,
  // the lowest int too (counted without overflow).
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "INT_MIN" : "-50");
    if (again) {
      EXPECT_EQ(NextRow(), 1);
      EXPECT_FALSE(movies.IsFinished());
    }
    control.frame = 100;
    EXPECT_EQ(NextRow(), 0);
    Frames(2);
    EXPECT_EQ(NextRow(), 0) << "the script still waits in the row";
    control.PlayOut();
    EXPECT_EQ(FramesUntil([&] { return movies.IsFinished(); }, 60) < 60, true);
    Frames(1);
    EXPECT_EQ(RowsDone(), Global(SampleInstallBuilder::kRowStepVariable));
  }

  // The language chosen in the text options, else the platform's (English).
  const struct {
    std::int32_t chosen;
    const char* played;
  } languages[] = {{-1, "intro.en"}, {SampleInstallBuilder::kSecondLanguage, "intro.es"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.chosen);
    if (l.chosen >= 0) {
      // Chosen and applied on the options page of the pause menu.
      const std::int32_t before = RowsDone();
      ASSERT_EQ(QyFatalTextOf([&] {
                  Pause();
                  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseOptions));
                  ASSERT_TRUE(run->Frames(10));
                  DragSlider(SampleInstallBuilder::kOptionsLanguageSlider, l.chosen);
                  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kOptionsApply));
                  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
                  WaitFor("the game in play", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
                  // The game takes input again a moment after it resumes.
                  WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
                }),
                "")
          << desktop.debugText();
      EXPECT_EQ(RowsDone(), before) << "the menus' clicks move the script on by nothing";
    }
    EXPECT_EQ(NextRow(), 1);
    EXPECT_EQ(control.played.back(), l.played);
    EXPECT_EQ(movies.GetQueue().GetCount(), 1u) << "the queue holds the one movie";
  }

  // Stopped over half a second: the covering layer fades out at 510 a
  // second; the queue is empty and the manager finished at once.
  Gui::Layer& cover = *movies.GetFadeLayer();
  control.commands.clear();
  EXPECT_EQ(NextRow(), 1);
  EXPECT_TRUE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 0u);
  EXPECT_FLOAT_EQ(cover.GetTargetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(cover.GetFadeRate(), 510.0f);
  EXPECT_TRUE(control.commands.empty()) << "the movie stops when the layer has faded out";

  // Stopped at once: the movie control stops, the manager is finished and a
  // wait is done at once.
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FALSE(movies.IsFinished());
  control.commands.clear();
  EXPECT_EQ(NextRow(), 1);
  // (The frame after it stops the movie again, its cover gone.)
  ASSERT_FALSE(control.commands.empty());
  for (const std::int32_t command : control.commands) EXPECT_EQ(command, ZORLogoManager::MOVIE_STOP);
  EXPECT_TRUE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 0u);
  EXPECT_EQ(NextRow(), 1);
  EXPECT_FALSE(cover.IsVisible());
}

TEST_F(CalvornWholeGameRowsTest, ThePdaStaysOffTheHandForABoneThePlayersModelLacks) {
  ASSERT_EQ(StartWithRows({{286, {RowInt(2640)}}}, 10), "") << desktop.debugText();
  ASSERT_NE(Game().GetPlayerObject(), nullptr);
  ZORPDA& pda = *Game().GetLogic()->GetPDA();
  EXPECT_EQ(NextRow(), 1);
  EXPECT_EQ(pda.GetHandBone(), -1);
  Frames(2);
  EXPECT_EQ(pda.GetHandBone(), -1);
}

}  // namespace

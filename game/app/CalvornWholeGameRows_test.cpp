// Script rows that act on the application itself (the screen's fade, the
// ambient light, the cut-scene bars, the logo layer, the full-screen movies
// and the PDA on the player's hand), called by the player's logic object in
// the whole game on the sample installation.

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
#include "gui/Slot.h"
#include "platform/HidUsages.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"

namespace {

using Param = RowParam;
using Params = RowParams;

// The screen's movie control as the logo manager reaches it: records what it
// is asked and answers the frame query with its frame and frame count.
class MovieControl final : public Gui::Slot<Gui::MessageMovie> {
 public:
  explicit MovieControl(Gui::EventManager* events) { Register(events, "Test", "ChangeMovie"); }
  void Invoke(Gui::MessageMovie& message) override {
    commands.push_back(message.command);
    if (message.command == ZORLogoManager::MOVIE_PLAY) played.emplace_back(message.name.c_str());
    if (message.command == ZORLogoManager::MOVIE_QUERY) {
      message.frame = frame;
      message.frameCount = frameCount;
    }
  }
  std::vector<std::int32_t> commands;
  std::vector<std::string> played;
  std::int32_t frame = 0;
  std::int32_t frameCount = 100;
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

  // Row `row` called by the player's logic object in the middle of its
  // script, as the interpreter calls it: the parameters on top of the
  // process's stack, then taken off again and the script's own wait put
  // back. What the call answers (1 done, 0 pending).
  int Row(std::int32_t row, const Params& params = {}) { return run->CallPlayerRow(row, params).answer; }

  // The key the player presses to move the chapter's script on.
  static constexpr platform::Scancode kStepKey = platform::hid::kK;
  // Starts at the sample's set, the chapter's script calling `rows` in turn
  // as the player presses a key, and runs `count` frames; the text of any
  // fatal report.
  std::string StartWithRows(const std::vector<SampleInstallBuilder::ScriptedRow>& rows, int count) {
    sample.CallRowsOnKeys(rows);
    return StartAndRun(count);
  }
  static std::int32_t RowsDone() {
    return XQLogicObject::GetStateVars()->GetInteger("global", SampleInstallBuilder::kRowsDoneVariable);
  }
  // The player presses the key for a frame and lets it go for one: the
  // chapter's script calls its next row. 1 when the row was done, 0 while
  // the script waits in it.
  int NextRow() {
    const std::int32_t before = RowsDone();
    EXPECT_TRUE(run->TapKey(kStepKey));
    return RowsDone() > before ? 1 : 0;
  }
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
  ASSERT_EQ(StartAndRun(3), "") << desktop.debugText();
  ZORLogoManager& movies = *Game().GetLogoManager();
  ASSERT_TRUE(movies.IsFinished()) << "the start at a chapter skipped the logos";
  MovieControl control(&Events());
  ASSERT_TRUE(Events().ConnectSignal("LOGOS", "ChangeVideo", "Test", "ChangeMovie"));

  // No movie: the wait is done at once.
  EXPECT_EQ(Row(301, {RowInt(0)}), 1);

  EXPECT_EQ(Row(88, {RowText("intro")}), 1);
  EXPECT_EQ(control.played, std::vector<std::string>{"intro"});
  EXPECT_FALSE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 1u);
  Frames(2);
  EXPECT_FALSE(movies.IsFinished()) << "a movie without a duration plays until its end";

  // Frames before the end: 0 waits for the last frame; a negative count
  // waits past it, until the movie is over, the lowest int too (counted
  // without overflow).
  const struct {
    std::int32_t before;
    std::int32_t frame;
    int answer;
  } waits[] = {
      {0, 98, 0}, {0, 100, 1}, {10, 89, 0}, {10, 90, 1}, {-50, 100, 0}, {INT_MIN, 100, 0},
  };
  for (const auto& w : waits) {
    SCOPED_TRACE(std::to_string(w.before) + " at " + std::to_string(w.frame));
    control.frame = w.frame;
    EXPECT_EQ(Row(301, {RowInt(w.before)}), w.answer);
  }

  // The language chosen in the text options, else the platform's (English).
  const struct {
    std::int32_t chosen;
    const char* played;
  } languages[] = {{2, "intro.de"}, {4, "intro.it"}, {7, "intro.en"}, {-1, "intro.en"}};
  for (const auto& l : languages) {
    ZORFrontEndText::SetChosenLanguage(l.chosen);
    EXPECT_EQ(Row(319, {RowText("intro")}), 1);
    EXPECT_EQ(control.played.back(), l.played) << l.chosen;
    EXPECT_EQ(movies.GetQueue().GetCount(), 1u) << "the queue holds the one movie";
  }

  // Stopped over half a second: the covering layer fades out at 510 a
  // second; the queue is empty and the manager finished at once.
  Gui::Layer& cover = *movies.GetFadeLayer();
  control.commands.clear();
  EXPECT_EQ(Row(309, {RowFloat(0.5f)}), 1);
  EXPECT_TRUE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 0u);
  EXPECT_FLOAT_EQ(cover.GetTargetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(cover.GetFadeRate(), 510.0f);
  EXPECT_TRUE(control.commands.empty()) << "the movie stops when the layer has faded out";

  // Stopped at once: the movie control stops, the manager is finished and a
  // wait is done at once.
  EXPECT_EQ(Row(88, {RowText("outro")}), 1);
  EXPECT_FALSE(movies.IsFinished());
  control.commands.clear();
  EXPECT_EQ(Row(309, {RowFloat(0.0f)}), 1);
  EXPECT_EQ(control.commands, std::vector<std::int32_t>{ZORLogoManager::MOVIE_STOP});
  EXPECT_TRUE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 0u);
  EXPECT_EQ(Row(301, {RowInt(INT_MIN)}), 1);
  EXPECT_FALSE(cover.IsVisible());
}

TEST_F(CalvornWholeGameRowsTest, ThePdaStaysOffTheHandForABoneThePlayersModelLacks) {
  ASSERT_EQ(StartWithRows({{286, {RowInt(2630)}}}, 10), "") << desktop.debugText();
  ASSERT_NE(Game().GetPlayerObject(), nullptr);
  ZORPDA& pda = *Game().GetLogic()->GetPDA();
  EXPECT_EQ(NextRow(), 1);
  EXPECT_EQ(pda.GetHandBone(), -1);
  Frames(2);
  EXPECT_EQ(pda.GetHandBone(), -1);
}

}  // namespace

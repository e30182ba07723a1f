/*
 * Steps the puzzle through simulated frames and checks its clock, outcomes, result layers and
 * hiding. The fixture sets up a platform, an audio manager with a recording sound and a screen
 * world; a test then writes a layout, loads it, starts it and lets time pass. The last two tests
 * build a puzzle without the fixture.
 */
#include "game/frontend/ZORHackingPuzzle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/QyAudioManager.h"
#include "game/puzzles/ZORHackingDragControl.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingPuzzleCreationGui.h"
#include "gui/Layer.h"
#include "platform/Platform.h"
#include "tests/support/HackingPuzzleWorld.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/TestPlatform.h"

namespace {

std::string Utf8(const Gui::GString<char16_t>& text) {
  std::string out;
  for (const char16_t* c = text.c_str(); *c; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

// The puzzle over the test screen, with a recording "fail" sound in the
// engine's audio manager.
class ZORHackingPuzzleTest : public ::testing::Test {
 protected:
  // The sound must be in the audio manager before world.Make(), since the closing check expects
  // the new puzzle to have found it. failNode keeps a reference for the fixture's life, while fail
  // is a plain pointer to the same node for reading its trigger count.
  ZORHackingPuzzleTest() {
    auto* definition = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
    definition->SetName("fail_def");
    audio.AppendDefNode(definition);
    QyNodePtr made;
    definition->CreateInstance(made, 0, "fail", nullptr);
    failNode = made;
    fail = dynamic_cast<RecordingAudioNode*>(made.Get());
    // A sound of the running game is in its manager's runtime list.
    audio.AddSgNode(fail);
    world.Make();
    EXPECT_EQ(P().GetFailSound().Get(), fail);
  }
  ~ZORHackingPuzzleTest() override {
    // The puzzle goes first because it holds its own reference to the sound; then the node leaves
    // the runtime list before the manager shuts down.
    world.puzzle.reset();
    audio.RemoveSgNode(fail);
    audio.PreShutdown();
  }
  ZORHackingPuzzle& P() { return *world.puzzle; }
  ZORHackingGrid& G() { return world.Grid(); }
  void Load(const HackingLayoutWriter& layout) {
    world.WriteLayout("level", layout);
    P().LoadPuzzle("level");
  }
  // Frames of `step` seconds until `seconds` have passed.
  void Run(float seconds, float step = 0.1f) {
    // The small tolerance stops rounding in t from adding a frame: Run(5.0f, 0.5f) makes ten
    // frames, with t from 0 to 4.5.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) world.Frame(step);
  }
  std::string Clock() { return Utf8(P().GetTimeLeftText()->GetValue()); }
  // A fading layer is still visible but already heads for alpha 0, so both conditions are needed
  // to tell shown from going away.
  static bool Shown(const Gui::Layer* layer) { return layer->IsVisible() && layer->GetTargetAlpha() > 0.0f; }

  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  QyAudioManager audio;
  QyNodePtr failNode;
  RecordingAudioNode* fail = nullptr;
  HackingPuzzleWorld world;
};

TEST_F(ZORHackingPuzzleTest, TheClockShowsMinutesAndSecondsLeft) {
  // The expected texts round to the nearest second: 8.6 s left reads 00:09, while 0.3 s left
  // rounds to zero and reads as dashes. Without a limit the text is empty and the share is not
  // confined to 0 to 1: 3.0 matches (-1 - 2) / -1.
  struct Case {
    std::int32_t limit;
    float elapsed;
    const char* text;
    float share;
  } cases[] = {{70, 0.0f, "01:10", 1.0f},          {600, 0.0f, "10:00", 1.0f},
               {70, 69.7f, "--:--", 0.3f / 70.0f}, {605, 5.0f, "10:00", 600.0f / 605.0f},
               {9, 0.4f, "00:09", 8.6f / 9.0f},    {-1, 2.0f, "", 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The limit changes by a difference, so the previous case's limit is taken off before the next
    // one is added.
    G().AdjustTimeLimit(-100000);
    if (c.limit > 0) G().AdjustTimeLimit(c.limit);
    G().SetElapsed(c.elapsed);
    P().Update(0.0f);
    EXPECT_EQ(Clock(), c.text);
    EXPECT_NEAR(P().GetTimeLeft()->GetValue(), c.share, 1e-5f);
  }
}

TEST_F(ZORHackingPuzzleTest, TheTimeLimitFailsThePuzzleSilently) {
  Load(HackingLayoutWriter().Cell(0, 0, 1, 2).Cell(9, 9, 3, 0).TimeLimit(5));
  P().Start();
  EXPECT_TRUE(P().IsRunning());
  // Steps of 0.5 add up exactly in binary, so the grid stands at 5.0 s; the limit has to be
  // exceeded, not just reached.
  Run(5.0f, 0.5f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING) << "5 s is not past the limit";
  world.Frame(0.01f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_FAILED);
  EXPECT_EQ(fail->triggers, 0);
  EXPECT_FALSE(P().IsComplete());
}

TEST_F(ZORHackingPuzzleTest, ASolvedLayoutShowsItsResultThenStops) {
  Load(HackingLayoutWriter::StraightShot(60));
  P().Start();
  world.Frame(0.125f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_COMPLETE);
  // The solving frame counts towards the delay: 0.125 + 0.75 + 0.125 gives the one second at which
  // the popup opens.
  Run(0.75f, 0.125f);
  EXPECT_FALSE(Shown(G().GetCompleteLayer()));
  world.Frame(0.125f);
  EXPECT_TRUE(Shown(G().GetPopupLayer())) << "one second after solving";
  EXPECT_TRUE(Shown(G().GetCompleteLayer()));
  EXPECT_FALSE(Shown(G().GetFailLayer()));
  EXPECT_FLOAT_EQ(G().GetBar().GetValue(), 0.125f * 0.25f) << "the bar starts from 0";
  Run(3.875f, 0.125f);
  EXPECT_TRUE(P().IsRunning());
  world.Frame(0.125f);
  EXPECT_FALSE(P().IsRunning()) << "five seconds after solving";
  EXPECT_TRUE(P().IsComplete());
  EXPECT_FALSE(Shown(G().GetCompleteLayer()));
}

TEST_F(ZORHackingPuzzleTest, HittingAFailerSoundsThenFails) {
  Load(HackingLayoutWriter::StraightShot(60).Cell(2, 0, 12, 0));
  P().Start();
  world.Frame(0.125f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_FAILING);
  EXPECT_EQ(fail->triggers, 1);
  Run(1.75f, 0.125f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_FAILING);
  world.Frame(0.125f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_FAILED) << "two seconds after the hit";
  // The frame that turned the state to failed counts as well, so seven more frames of 0.125
  // complete the one-second wait for the popup.
  Run(0.75f, 0.125f);
  EXPECT_FALSE(Shown(G().GetFailLayer()));
  world.Frame(0.125f);
  EXPECT_TRUE(Shown(G().GetPopupLayer())) << "three seconds after the hit";
  EXPECT_TRUE(Shown(G().GetFailLayer()));
  EXPECT_FALSE(Shown(G().GetCompleteLayer()));
  EXPECT_EQ(fail->triggers, 1);
  EXPECT_FALSE(P().IsComplete());
}

TEST_F(ZORHackingPuzzleTest, TurningTheBeamOffTheFailerInTimeSavesThePuzzle) {
  // The beam runs right, a mirror at (2, 0) sends it down onto the failer at (2, 4).
  Load(HackingLayoutWriter()
           .Cell(0, 0, 1, 2)
           .Cell(2, 0, 5, 5)
           .Cell(2, 4, 12, 0)
           .Cell(9, 9, 3, 0)
           .TimeLimit(60));
  P().Start();
  world.Frame(0.1f);
  ASSERT_EQ(G().GetState(), ZORHackingGrid::STATE_FAILING);
  // With the first frame this makes 1.6 s, short of the two seconds after which a hit becomes a
  // failure.
  Run(1.5f);
  world.Click(world.Picture(2, 0), true);
  world.Frame(0.1f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING);
  EXPECT_FLOAT_EQ(G().GetFailCountdown(), 0.0f);
  // Three more seconds outlast a full countdown, which shows that it was dropped and not merely
  // paused.
  Run(3.0f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING);
  EXPECT_FALSE(Shown(G().GetFailLayer()));
}

TEST_F(ZORHackingPuzzleTest, DebugModeStopsTheClock) {
  Load(HackingLayoutWriter().Cell(0, 0, 1, 2).Cell(9, 9, 3, 0).TimeLimit(5));
  P().Start();
  ASSERT_TRUE(world.Signal("hc", "toggle_debug"));
  Run(10.0f, 0.5f);
  EXPECT_FLOAT_EQ(G().GetElapsed(), 0.0f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING);
}

TEST_F(ZORHackingPuzzleTest, HidingAtOnceOrFading) {
  Load(HackingLayoutWriter::StraightShot());
  P().Start();
  world.Frame(0.1f);
  EXPECT_TRUE(P().GetRootLayer()->IsVisible());
  P().Hide(false);
  EXPECT_TRUE(P().GetRootLayer()->IsVisible()) << "fading";
  EXPECT_FLOAT_EQ(P().GetRootLayer()->GetTargetAlpha(), 0.0f);
  EXPECT_EQ(P().GetFileName(), "");
  P().Start();
  P().Hide(true);
  EXPECT_FALSE(P().GetRootLayer()->IsVisible()) << "at once";
}

TEST(ZORHackingPuzzleLayersTest, MissingLayersAreReported) {
  GuiControlWorld bare;
  EXPECT_EQ(QyFatalTextOf([&] { ZORHackingPuzzle puzzle(&bare.gui); }), "Assert failure: (m_pGameBGLayer)");
}

TEST(ZORHackingPuzzleWithoutGuiTest, DoesNothingAndNeverRuns) {
  // There is no grid here, so each of these calls has to cope with a null one.
  ZORHackingPuzzle puzzle;
  puzzle.Init();
  puzzle.LoadPuzzle("anything");
  puzzle.Start();
  puzzle.Update(1.0f);
  puzzle.Hide(true);
  EXPECT_FALSE(puzzle.IsRunning());
  EXPECT_FALSE(puzzle.IsComplete());
  EXPECT_EQ(puzzle.GetGrid(), nullptr);
}

}  // namespace

/*
 * Tests the signal bars by feeding the background chosen or seeded random numbers and recording
 * the picture names it sends. The fixture installs a scripted generator before each test and
 * connects a recorder once the background exists. The tests then step Update by hand and compare
 * pictures, level, interval and clock, and finally check the layer's visibility and the report of
 * a missing layer.
 */
#include "game/interface/ZORPDABackground.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Slot.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

using Strings = std::vector<std::string>;

// Answers the queued numbers in turn (the low end once they run out) and
// records each range asked for.
class ScriptedRandom final : public XQRandom {
 public:
  std::int32_t IRandom(std::int32_t min, std::int32_t max) override {
    ranges.push_back(std::to_string(min) + ".." + std::to_string(max));
    // The low end is a valid answer for either range, so a test need queue only the numbers it
    // cares about.
    if (answers.empty()) return min;
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::int32_t> answers;
  Strings ranges;
};

// Keeps every picture name the bars are sent.
class PictureRecorder final : public Gui::Slot<Gui::MessageString> {
 public:
  explicit PictureRecorder(Gui::EventManager* events) { Register(events, "Test", "bars"); }
  void Invoke(Gui::MessageString& message) override { pictures.emplace_back(message.value.c_str()); }
  Strings pictures;
};

// Member order matters: the recorder registers with the event manager of the GUI, so the GUI is
// declared, and thus built, before it.
class ZORPDABackgroundTest : public ::testing::Test {
 protected:
  ZORPDABackgroundTest() { ZORPDABackground::SetRandomGenerator(&random); }
  // The generator pointer is static and outlives the fixture; left set, it would point at a
  // destroyed member in later tests.
  ~ZORPDABackgroundTest() override { ZORPDABackground::SetRandomGenerator(nullptr); }

  // The bars' pictures are recorded once the background has its signal.
  void Listen() {
    // Called after the background is constructed, since its constructor makes the signal that is
    // connected here.
    EXPECT_TRUE(gui.Root().GetEventManager().ConnectSignal("PDA_BG", "changeSignal", "Test", "bars"));
  }

  ScopedThrowingFatalReporter reporter;
  ScriptedRandom random;
  InterfaceGui gui{{"PDAL_Background"}};
  PictureRecorder bars{&gui.Root().GetEventManager()};
};

TEST_F(ZORPDABackgroundTest, LosingTheSignalEmptiesTheBarsOnceAndItsReturnShowsThree) {
  // 7 goes to the constructor's interval and 9 to the one drawn when the signal returns.
  random.answers = {7, 9};
  ZORPDABackground background{&gui.Root()};
  Listen();
  EXPECT_EQ(background.GetLevel(), 4);
  EXPECT_EQ(background.GetInterval(), 7);
  background.Update(1.0f, true);
  // The background starts as if it had a signal, so this first update counts as steady and 1 s of
  // 7 sends nothing.
  EXPECT_TRUE(bars.pictures.empty());
  // Four frames without signal must give one picture, not four.
  for (int frame = 0; frame < 4; ++frame) background.Update(1.0f, false);
  EXPECT_EQ(bars.pictures, (Strings{"pda_signal_0"}));
  EXPECT_EQ(background.GetLevel(), 0);

  // Half a second is far below the interval of 7: the return of the signal alone causes the
  // change.
  background.Update(0.5f, true);
  EXPECT_EQ(bars.pictures, (Strings{"pda_signal_0", "pda_signal_3"}));
  EXPECT_EQ(background.GetLevel(), 3);
  // A fresh interval from the return on, without a raise or lowering.
  EXPECT_EQ(background.GetInterval(), 9);
  EXPECT_EQ(background.GetTime(), 0.0f);
  // No "0..1" range appears, which proves that neither change made a raise-or-lower choice.
  EXPECT_EQ(random.ranges, (Strings{"5..15", "5..15"}));
}

TEST_F(ZORPDABackgroundTest, WithASteadySignalTheBarsMoveByOneWithinOneToFourOnceTheIntervalHasPassed) {
  // Each change draws the next interval (5), then raise (1) or lower (0).
  random.answers = {5};
  ZORPDABackground background{&gui.Root()};
  Listen();
  const struct {
    std::int32_t choice;
    const char* picture;
  } steps[] = {
      {1, "pda_signal_4"},  // at 4 a raise stays at 4
      {0, "pda_signal_3"}, {0, "pda_signal_2"},
      {0, "pda_signal_1"}, {0, "pda_signal_1"},  // at 1 a lowering stays at 1
      {1, "pda_signal_2"},
  };
  Strings expected;
  for (const auto& step : steps) {
    // The queue is refilled for each step in the order Update draws: the interval first, then the
    // choice.
    random.answers = {5, step.choice};
    // 2.5 + 2.5 is exactly 5 in floating point, which is not above the interval; the later 0.25
    // takes the clock past it.
    background.Update(2.5f, true);
    background.Update(2.5f, true);
    EXPECT_EQ(bars.pictures, expected) << "the interval has not passed at 5 s";
    background.Update(0.25f, true);
    // A picture is expected even where the level is held at a limit, because each change sends the
    // level again.
    expected.emplace_back(step.picture);
    EXPECT_EQ(bars.pictures, expected);
    EXPECT_EQ(background.GetTime(), 0.0f);
  }
  EXPECT_EQ(random.ranges.back(), "0..1");
}

TEST_F(ZORPDABackgroundTest, IntervalsAndChoicesComeFromTheGeneratorAndKeepTheBarsBetweenOneAndFour) {
  XQRandomMersenneTwister seeded(1234u);
  // The twin has the same seed and is drawn in step with the background, so it predicts each
  // interval and choice.
  XQRandomMersenneTwister twin(1234u);
  ZORPDABackground::SetRandomGenerator(&seeded);
  ZORPDABackground background{&gui.Root()};
  Listen();
  std::set<std::int32_t> intervals;
  std::set<std::string> pictures;
  std::int32_t level = 4;
  EXPECT_EQ(background.GetInterval(), twin.IRandom(5, 15));
  for (int change = 0; change < 300; ++change) {
    const std::int32_t interval = background.GetInterval();
    intervals.insert(interval);
    // The clock starts at 0 after each change, so this brings it exactly to the interval and
    // nothing may be sent yet.
    background.Update(static_cast<float>(interval), true);
    ASSERT_EQ(bars.pictures.size(), static_cast<std::size_t>(change));
    background.Update(0.5f, true);
    ASSERT_EQ(background.GetInterval(), twin.IRandom(5, 15));
    // Drawn after the interval above, as Update does; reversing the two would put the twin out of
    // step.
    level = twin.IRandom(0, 1) == 0 ? std::max(level - 1, 1) : std::min(level + 1, 4);
    ASSERT_EQ(background.GetLevel(), level);
    pictures.insert(bars.pictures.back());
  }
  EXPECT_EQ(*intervals.begin(), 5);
  EXPECT_EQ(*intervals.rbegin(), 15);
  EXPECT_EQ(pictures,
            (std::set<std::string>{"pda_signal_1", "pda_signal_2", "pda_signal_3", "pda_signal_4"}));
}

TEST_F(ZORPDABackgroundTest, TheLayerIsHiddenAtOnceAndFollowsShowAndHide) {
  Gui::Layer* layer = gui.Layer("PDAL_Background");
  // Shown beforehand so that the constructor's hiding can be observed.
  layer->Show();
  {
    ZORPDABackground background{&gui.Root()};
    Listen();
    EXPECT_FALSE(layer->IsVisible());
    background.Show();
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_TRUE(background.IsShown());
    background.Hide();
    EXPECT_FALSE(layer->IsVisible());
    // Left shown on purpose: only the destructor can hide it before the last check.
    background.Show();
  }
  EXPECT_FALSE(layer->IsVisible());
}

TEST(ZORPDABackgroundLayerTest, AScreenWithoutTheBackgroundLayerIsReported) {
  // This reporter returns, so the constructor finishes without a layer and the calls below
  // exercise the null layer.
  ScopedReturningReporter returning;
  InterfaceGui empty{{"PDAL_Other"}};
  ZORPDABackground without{&empty.Root()};
  EXPECT_EQ(ScopedReturningReporter::Messages(), (Strings{"Assert failure: (m_pBg)"}));
  without.Show();
  without.Update(1.0f, false);
}

}  // namespace

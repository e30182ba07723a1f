/*
 * Runs the search bar's ramp frame by frame in a test GUI. Each test makes a bar, sends it
 * "StartRamp" with a time in seconds, lets frames of chosen lengths pass and reads back the speed,
 * the value and the fill's width. The fill is 200 pixels wide when full, so an expected width is
 * 200 times the value. Unlinked bars must move by themselves, while a linked one must keep showing
 * its source.
 */
#include "game/frontend/SearchBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gui/ValueOut.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class SearchBarTest : public ::testing::Test {
 protected:
  SearchBarTest() { world.AddTexture("fill", 200, 20); }
  Gui::SearchBar* Make() {
    // The running number gives each bar of a test its own control name in the shared world.
    return world.Make<Gui::SearchBar>(("search" + std::to_string(++m_made)).c_str(), 0, 0, 0, 0, {"fill"});
  }
  bool Ramp(Gui::SearchBar* bar, float seconds) {
    return world.Send(bar, "StartRamp", Gui::MessageFloat(seconds));
  }
  GuiControlWorld world;

 private:
  int m_made = 0;
};

TEST_F(SearchBarTest, ARampEmptiesTheBarAndFillsItOverItsTime) {
  Gui::SearchBar* bar = Make();
  EXPECT_EQ(bar->GetSpeed(), 0.0f);
  world.Frame(bar);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 100) << "the progress bar's own start value";
  ASSERT_TRUE(Ramp(bar, 2.0f));
  EXPECT_FLOAT_EQ(bar->GetSpeed(), 0.5f);
  // A frame of 0 seconds shows the emptied value before any growth: 0 + 0.5 x 0.
  world.Frame(bar, 0.0f);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 0);
  world.Frame(bar, 1.0f);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 100);
  // The sum is now 0.5 + 0.5 x 1.5 = 1.25, yet the fill stays at its full 200 pixels.
  world.Frame(bar, 1.5f);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 200);
  Gui::ValueIn<float>* value = world.Input<float>(bar, "value");
  const float full = value->Peek();
  world.Frame(bar, 1.0f);
  EXPECT_EQ(value->Peek(), full) << "a full bar stops growing";
}

TEST_F(SearchBarTest, NoTimeFillsAtOnceAndStopsTheRamp) {
  // NaN fails the test for more than 0; the smallest denormal passes it, but 1 divided by it is
  // infinite.
  const float times[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::denorm_min()};
  for (float seconds : times) {
    SCOPED_TRACE(std::to_string(seconds));
    Gui::SearchBar* bar = Make();
    ASSERT_TRUE(Ramp(bar, 4.0f));
    world.Frame(bar, 1.0f);
    ASSERT_TRUE(Ramp(bar, seconds));
    EXPECT_EQ(bar->GetSpeed(), 0.0f);
    world.Frame(bar, 1.0f);
    EXPECT_EQ(world.Input<float>(bar, "value")->Peek(), 1.0f);
    EXPECT_EQ(bar->GetFill()->GetWidth(), 200);
  }
}

TEST_F(SearchBarTest, ALinkedValueIsLeftToItsSourceAndARampOnlySetsTheSpeed) {
  Gui::SearchBar* bar = Make();
  Gui::ValueOut<float> source(&world.gui.GetValueManager(), "Loader", "progress");
  source.Set(0.25f);
  ASSERT_TRUE(world.Input<float>(bar, "value")->ConnectTo(&source));
  world.Frame(bar);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 50);
  ASSERT_TRUE(Ramp(bar, 4.0f));
  EXPECT_FLOAT_EQ(bar->GetSpeed(), 0.25f);
  world.Frame(bar, 1.0f);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 50) << "neither emptied nor grown";
  ASSERT_TRUE(Ramp(bar, 0.0f));
  EXPECT_EQ(bar->GetSpeed(), 0.0f);
  world.Frame(bar, 1.0f);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 50) << "not filled at once either";
}

}  // namespace

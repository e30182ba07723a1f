/*
 * Checks how the fill follows the value, which width counts as full, and that missing images or a
 * zero width draw nothing. The tests make a bar, run a frame so that the cut takes effect, and
 * then read the sizes.
 */
#include "gui/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/GuiControlWorld.h"

namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  // The sizes differ on purpose: a back of width 200 shows that it took the control's size, not
  // its own 210.
  ProgressBarTest() {
    world.AddTexture("fill", 200, 20);
    world.AddTexture("back", 210, 24);
  }
  GuiControlWorld world;
};

TEST_F(ProgressBarTest, TheFillIsCutToTheValue) {
  struct Case {
    float value;
    std::int32_t width;
    float u;
  } cases[] = {{0.5f, 100, 0.5f},
               {1.5f, 200, 1.0f},
               {-1.0f, 0, 0.0f},
               {0.255f, 51, 0.255f},
               {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
               {std::numeric_limits<float>::infinity(), 200, 1.0f}};
  // With no size given, the bar takes the fill texture's 200 by 20.
  Gui::ProgressBar* bar = world.Make<Gui::ProgressBar>("bar", 5, 5, 0, 0, {"fill", "back"});
  EXPECT_EQ(bar->GetFullWidth(), 200);
  EXPECT_FALSE(bar->IsInteractive());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    world.Input<float>(bar, "value")->Set(c.value);
    const auto drawn = world.Frame(bar);
    EXPECT_EQ(bar->GetFill()->GetWidth(), c.width);
    EXPECT_EQ(bar->GetFill()->GetHeight(), 20);
    EXPECT_EQ(bar->GetBack()->GetWidth(), 200) << "the back keeps the control's size";
    ASSERT_EQ(drawn.size(), 2u) << "back, then fill";
    float right = 0.0f;
    // The largest u is the quad's right edge, so 51 pixels should end at 0.255.
    for (const auto& uv : drawn[1].uvs) right = std::max(right, uv.first);
    EXPECT_NEAR(right, static_cast<float>(c.width) / 200.0f, 1e-6f) << "cut, not squeezed";
  }
}

TEST_F(ProgressBarTest, TheFullWidthIsTheWidthAtInit) {
  Gui::ProgressBar* bar = world.Make<Gui::ProgressBar>("bar", 0, 0, 300, 0, {"fill"});
  EXPECT_EQ(bar->GetFullWidth(), 300);
  EXPECT_EQ(bar->GetBack(), nullptr);
  world.Frame(bar);
  // The value starts at 0.5, which is half of 300.
  EXPECT_EQ(bar->GetFill()->GetWidth(), 150);
  // A resize leaves the value unchanged, so Update returns before the cut; setting 1.0 then cuts
  // against the stored 300.
  bar->SetSize(400, 20);
  world.Frame(bar);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 400) << "the control's size until the value changes";
  world.Input<float>(bar, "value")->Set(1.0f);
  world.Frame(bar);
  EXPECT_EQ(bar->GetFill()->GetWidth(), 300);
}

TEST_F(ProgressBarTest, NoDataOrAZeroWidthDrawNothingAndFailNothing) {
  Gui::ProgressBar* empty = world.Make<Gui::ProgressBar>("empty", 0, 0, 0, 0);
  EXPECT_TRUE(world.Frame(empty).empty());
  Gui::ProgressBar* flat = world.Make<Gui::ProgressBar>("flat", 0, 0, 0, 0, {"gone"});
  EXPECT_EQ(flat->GetFullWidth(), 0);
  // A full width of 0 makes u 0 instead of dividing by it.
  world.Input<float>(flat, "value")->Set(0.7f);
  EXPECT_TRUE(world.Frame(flat).empty());
  EXPECT_EQ(flat->GetFill()->GetWidth(), 0);
}

}  // namespace
